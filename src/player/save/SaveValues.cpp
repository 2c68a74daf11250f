/*
 * Ties each numbered value of the save to a field of SaveData and converts that field to and from
 * a graph value. The table pairs an entry with a pointer to member held in a variant;
 * EncodeSaveValue and DecodeSaveValue visit that pointer, and its type selects the matching Encode
 * or Decode overload. Encoding builds its values through the caller's RecordWriter, while decoding
 * uses the nrbf readers or a temporary RecordReader. A new kind of field therefore needs a
 * SaveField alternative and an overload in each direction.
 */
#include "player/save/SaveValues.h"

#include <type_traits>
#include <utility>

#include "platform/nrbf/NetCollections.h"
#include "player/save/RecordReader.h"

namespace arc {

using nrbf::Value;

const std::vector<SaveValue>& SaveValues() {
    // Built on the first call and shared by later callers. An entry's index is its place in the
    // vector plus 1, so coinsCount at VALUES[7] has index 8. The label is plain text that the
    // compiler does not check against the field's type, so the two must be changed together.
    static const std::vector<SaveValue> VALUES = {
        {1, "savefileVersion", "int", &SaveData::savefileVersion},
        {2, "totalPlaytimeInSeconds", "int", &SaveData::totalPlaytimeInSeconds},
        {3, "courseStatistics", "List<CourseStatistics>", &SaveData::courseStatistics},
        {4, "ticketChallengeCount", "int", &SaveData::ticketChallengeCount},
        {5, "ticketChallengeFreeCount", "int", &SaveData::ticketChallengeFreeCount},
        {6, "ticketCareerCount", "int", &SaveData::ticketCareerCount},
        {7, "ticketCareerFreeCount", "int", &SaveData::ticketCareerFreeCount},
        {8, "coinsCount", "int", &SaveData::coinsCount},
        {9, "regainChallengeTicketsTimes", "Queue<DateTime>", &SaveData::regainChallengeTicketsTimes},
        {10, "regainCareerTicketsTimes", "Queue<DateTime>", &SaveData::regainCareerTicketsTimes},
        {11, "regainedChallengeTicketsPerDay", "Dictionary<int,int>", &SaveData::regainedChallengeTicketsPerDay},
        {12, "regainedCareerTicketsPerDay", "Dictionary<int,int>", &SaveData::regainedCareerTicketsPerDay},
        {13, "rewardGivenDates", "List<int>", &SaveData::rewardGivenDates},
        {14, "lastPlayedChallengeCourse", "string", &SaveData::lastPlayedChallengeCourse},
        {15, "diamondsCount", "int", &SaveData::diamondsCount},
        {16, "rewardedAdsBlueTicketPerDay", "Dictionary<int,int>", &SaveData::rewardedAdsBlueTicketPerDay},
        {17, "rewardedAdsGreenTicketPerDay", "Dictionary<int,int>", &SaveData::rewardedAdsGreenTicketPerDay},
        {18, "hasRequestedRewardedAd", "bool", &SaveData::hasRequestedRewardedAd},
        {19, "hasConsentedToPersonalizedAds", "bool", &SaveData::hasConsentedToPersonalizedAds},
        {20, "championshipHistory", "List<ChampionshipHistory>", &SaveData::championshipHistory},
        {21, "championshipStatus", "List<ChampionshipStatus>", &SaveData::championshipStatus},
        {22, "hasNeverViewedWelcomeTutorial", "bool", &SaveData::hasNeverViewedWelcomeTutorial},
        {23, "hasNeverViewedChampionshipTutorial", "bool", &SaveData::hasNeverViewedChampionshipTutorial},
        {24, "hasNeverViewedChallengeTutorial", "bool", &SaveData::hasNeverViewedChallengeTutorial},
        {25, "assistantId", "string", &SaveData::assistantId},
        {26, "clearedAchievements", "List<string>", &SaveData::clearedAchievements},
        {27, "hasDisplayedReviewQuestion", "bool", &SaveData::hasDisplayedReviewQuestion},
        {28, "rewardedChallengeCourses", "List<string>", &SaveData::rewardedChallengeCourses},
        {29, "boughtOneTimeProducts", "List<string>", &SaveData::boughtOneTimeProducts},
        {30, "hasReceivedTutorialReward", "bool", &SaveData::hasReceivedTutorialReward},
    };
    return VALUES;
}

namespace {

Value Encode(RecordWriter& w, int32_t v) {
    return w.Collections().BoxedInt32(v);
}

Value Encode(RecordWriter& w, bool v) {
    return w.Collections().BoxedBoolean(v);
}

Value Encode(RecordWriter& w, const std::string& v) {
    return w.String(v);
}

Value Encode(RecordWriter& w, const std::vector<std::string>& v) {
    return w.StringList(v);
}

Value Encode(RecordWriter& w, const std::vector<int32_t>& v) {
    return w.Int32List(v);
}

Value Encode(RecordWriter& w, const std::deque<DateTime>& v) {
    // The writer takes a vector, so the deque is copied front to back, which keeps the queue's
    // order.
    return w.Collections().DateTimeQueue(std::vector<DateTime>(v.begin(), v.end()));
}

Value Encode(RecordWriter& w, const DayCountMap& v) {
    return w.Collections().Int32Dictionary(v.Entries());
}

// Serves the three lists of shared records; T is deduced from a shared_ptr element, so lists of
// strings and integers go to their own overloads.
template <class T>
Value Encode(RecordWriter& w, const std::vector<std::shared_ptr<T>>& v) {
    return w.Records(v);
}

void Decode(const Value& v, int32_t& out) {
    out = nrbf::ReadBoxedInt32(v);
}

void Decode(const Value& v, bool& out) {
    out = nrbf::ReadBoxedBoolean(v);
}

void Decode(const Value& v, std::string& out) {
    out = nrbf::ReadString(v);
}

void Decode(const Value& v, std::vector<std::string>& out) {
    out = RecordReader().StringList(v);
}

void Decode(const Value& v, std::vector<int32_t>& out) {
    out = RecordReader().Int32List(v);
}

void Decode(const Value& v, std::deque<DateTime>& out) {
    std::vector<DateTime> times = nrbf::ReadDateTimeQueue(v);
    out.assign(times.begin(), times.end());
}

void Decode(const Value& v, DayCountMap& out) {
    // Adds to whatever out holds, so it relies on DecodeSaveValue passing a freshly made map; a
    // used one would mix old days with new.
    for (const auto& [day, count] : nrbf::ReadInt32Dictionary(v)) out[day] = count;
}

template <class T>
void Decode(const Value& v, std::vector<std::shared_ptr<T>>& out) {
    RecordReader().Records(v, out);
}

}  // namespace

Value EncodeSaveValue(const SaveData& data, const SaveValue& value, RecordWriter& writer) {
    return std::visit([&](auto member) { return Encode(writer, data.*member); }, value.field);
}

void DecodeSaveValue(const Value& root, const SaveValue& value, SaveData& data) {
    // Checked before an overload is chosen, so a null is refused for every kind, strings and lists
    // included.
    if (root.IsNull()) throw nrbf::FormatError("the value is null");
    std::visit(
        [&](auto member) {
            // The member expression yields a reference type, which is stripped here to declare a
            // separate object; the braces start numbers at 0 and flags at false. If Decode throws,
            // this temporary is dropped and the field in data keeps its former value.
            std::remove_reference_t<decltype(data.*member)> decoded{};
            Decode(root, decoded);
            data.*member = std::move(decoded);
        },
        value.field);
}

}  // namespace arc
