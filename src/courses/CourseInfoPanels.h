#pragma once
// The panels of the course info page (CourseInfoController) that show one course each: the
// challenge panel with its five rows, the record panel and the unlock button. Each finds its
// labels by place when it is created; a part that is missing is skipped.
//
//   ChallengePanelController  on the challenge panel; its rows are the first five children of
//                             its second child, each with a ChallengeRowController
//   ChallengeRowController    one row: child 1 the trophy image, child 3 the condition's image,
//                             child 4 the condition's value, child 5 its description; it shows
//                             the course's challenge with the id set in the scene (challengeId)
//   RecordPanelController     child 1 of the panel's second child the fastest time, child 3
//                             the fewest turns
//   UnlockCourseButtonController  child 2 of the button the price; a tap asks the course
//                             selector to buy the course open at that price
#include <string>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"

namespace arc {

class Image;
class Text;

class ChallengeRowController : public Component {
public:
    static const Color trophyWon;     // opaque white
    static const Color trophyNotWon;  // white at half opacity

    Handle<Image> trophyImage;
    Handle<Image> challengeImage;
    Handle<Text> challengeValue;
    Handle<Text> challengeText;
    std::string courseName;
    std::string challengeId;  // set in the scene: "challenge-1" ... "challenge-5"

    void SetCourseName(const std::string& newCourseName);
    // Shows the course's challenge of this row's id; nothing happens without a course, without
    // an id, or when the course has no challenge of that id (the row keeps its look).
    void UpdateUI();

protected:
    void Awake() override;
    void Start() override { UpdateUI(); }
};

class ChallengePanelController : public Component {
public:
    Handle<ChallengeRowController> challengeOne, challengeTwo, challengeThree, challengeFour, challengeFive;
    std::string courseName;

    // Sets and refreshes the five rows in order.
    void SetCourseName(const std::string& newCourseName);

protected:
    void Awake() override;
};

class RecordPanelController : public Component {
public:
    Handle<Text> timeText;
    Handle<Text> turnText;
    std::string courseName;

    void SetCourseName(const std::string& newCourseName);
    // The course's fastest time ("00.00") and fewest turns, "-" for each that has no record.
    void UpdateUI();

protected:
    void Awake() override;
    void Start() override { UpdateUI(); }
};

class UnlockCourseButtonController : public Component {
public:
    std::string courseName;
    int unlockCost = 0;  // diamonds
    Handle<Text> unlockCostText;

    void UpdateUi(const std::string& newCourseName, int cost);
    // The button's binding: CourseSelectorHandler::Instance()->OnCourseUnlocked(courseName, unlockCost).
    void OnUnlockButtonPressed();

protected:
    void Awake() override;
};

}  // namespace arc
