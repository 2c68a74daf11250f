#pragma once
// What the championship screens share when they list drivers, courses or championships: rows
// of three labels (position, name, value) that are the children of a list container, the orange
// of the player's row, and positions shared by equal values.
//
//   GameObject* row = ChampionshipRows::Row(*container, 1 + i, rowTemplate);
//   ChampionshipRows::SetRow(*row, "1", name, time);
//   if (isPlayer) ChampionshipRows::Highlight(*row);
//
// A container holds its header children first; Row makes the missing rows from the template
// (templates/championship/StandingsRow), so a container needs no more rows in the scene than it
// wants to show before it is filled.
#include <string>
#include <vector>

#include "platform/FieldValue.h"
#include "platform/Math.h"

namespace arc {

class GameObject;
class Text;

namespace ChampionshipRows {

// Hue 35 degrees, full saturation and value: the player's row in every list.
Color PlayerColour();

// The container's child at `index`, made from the template (appended) while the container has
// fewer children; null when there is neither such a child nor a template.
GameObject* Row(GameObject& container, size_t index, const Template& rowTemplate);

// The row's label number `label` (0 position, 1 name, 2 value), or null.
Text* Label(GameObject& row, size_t label);
void SetRow(GameObject& row, const std::string& position, const std::string& name, const std::string& value);
void Highlight(GameObject& row);

// Positions 1, 2, ... for values already in order, an entry equal to the one before it keeping
// that one's position: {60, 60, 61} gives {1, 1, 3}.
std::vector<int> SharedPositions(const std::vector<float>& orderedValues);

// The label's text, or nothing when there is no label.
void SetText(Text* label, const std::string& text);
Text* FindLabel(const char* objectName);

}  // namespace ChampionshipRows
}  // namespace arc
