#pragma once
// What the championship race director asks of the two heat result screens, so that it needs
// neither screen's class: the root of the screen's template carries a component implementing
// one of these, called once right after the screen is made, before its first frame.
namespace arc {

class ChampionshipEvent;

class IQualHeatResultScreen {
public:
    virtual ~IQualHeatResultScreen() = default;
    virtual void ShowQualificationResult(int heatNumber, float raceResultTime, const ChampionshipEvent& currentEvent) = 0;
};

class IFinalHeatResultScreen {
public:
    virtual ~IFinalHeatResultScreen() = default;
    virtual void ShowResult(float raceResultTime, const ChampionshipEvent& currentEvent) = 0;
};

}  // namespace arc
