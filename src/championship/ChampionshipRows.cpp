#include "championship/ChampionshipRows.h"

#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/ui/Text.h"

namespace arc::ChampionshipRows {

Color PlayerColour() { return Color::FromHSV(35.0f / 360.0f, 1.0f, 1.0f); }

GameObject* Row(GameObject& container, size_t index, const Template& rowTemplate) {
    while (container.ChildCount() <= index) {
        if (!rowTemplate) return nullptr;
        World::Current().Instantiate(rowTemplate, &container);
    }
    return container.Child(index);
}

Text* Label(GameObject& row, size_t label) {
    GameObject* child = row.Child(label);
    return child ? child->GetComponent<Text>() : nullptr;
}

void SetRow(GameObject& row, const std::string& position, const std::string& name, const std::string& value) {
    SetText(Label(row, 0), position);
    SetText(Label(row, 1), name);
    SetText(Label(row, 2), value);
}

void Highlight(GameObject& row) {
    for (size_t i = 0; i < 3; ++i)
        if (Text* label = Label(row, i)) label->color = PlayerColour();
}

std::vector<int> SharedPositions(const std::vector<float>& orderedValues) {
    std::vector<int> positions;
    positions.reserve(orderedValues.size());
    for (size_t i = 0; i < orderedValues.size(); ++i) {
        const bool tied = i > 0 && orderedValues[i] == orderedValues[i - 1];
        positions.push_back(tied ? positions.back() : static_cast<int>(i) + 1);
    }
    return positions;
}

void SetText(Text* label, const std::string& text) {
    if (label) label->text = text;
}

Text* FindLabel(const char* objectName) {
    GameObject* object = World::Current().Find(objectName);
    return object ? object->GetComponent<Text>() : nullptr;
}

}  // namespace arc::ChampionshipRows
