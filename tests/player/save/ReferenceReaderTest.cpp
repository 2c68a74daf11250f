// Files our writer produces, read by an independent implementation: the reference tool, which
// deserializes them with .NET's own binary formatter on Mono and prints what it got.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "JsonParse.h"
#include "SampleRecords.h"
#include "TestFiles.h"
#include "player/save/SaveFile.h"

namespace arc {
namespace {

struct ReferenceRun {
    // What pclose reports, 0 for a clean exit, or -1 when the command could not be started.
    int status;
    std::string output;
};

ReferenceRun RunReference(const std::string& file) {
    // The quotes keep a path with spaces in one argument. Error output is dropped, so that only
    // what the tool prints as its result reaches the JSON parser.
    std::string command = std::string(ARC_MONO) + " " + ARC_NRBF_REF_EXE + " read '" + file + "' 2>/dev/null";
    ReferenceRun run{-1, {}};
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, n);
    run.status = pclose(pipe);
    return run;
}

struct RecordCase {
    const char* name;
    // A function instead of a record, so each record is built when its test runs and not during
    // static initialization.
    SaveData (*make)();
    // Null keeps the default record library of SaveFormat.
    const char* library;
};

SaveData DefaultRecord() {
    return SaveData();
}

// Fixes the arguments, because the table takes functions without parameters.
SaveData Large() {
    return test::LargeRecord(40, 10, 8, 7);
}

// Each name becomes part of both a test name and a file name, so it has to be unique and made of
// letters, digits and underscores.
const RecordCase RECORDS[] = {
    {"default", DefaultRecord, nullptr},
    {"populated", test::PopulatedRecord, nullptr},
    {"populated_under_another_library", test::PopulatedRecord, "LegacyRecords, Version=2.0.0.0, Culture=neutral, PublicKeyToken=null"},
    {"large", Large, nullptr},
};

class ReferenceReader : public testing::TestWithParam<RecordCase> {};

TEST_P(ReferenceReader, ReadsOurFileToTheValuesOurReaderReads) {
    if (std::string(ARC_NRBF_REF_EXE).empty() || std::string(ARC_MONO).empty())
        GTEST_SKIP() << "Mono is not installed (apt-get install mono-mcs mono-runtime), so the reference reader cannot run";
    SaveFormat format;
    if (GetParam().library) format.recordLibrary = GetParam().library;
    std::vector<uint8_t> bytes = GetParam().make().Serialize(format);
    std::string path = testing::TempDir() + "ours-" + GetParam().name + ".gamesave";
    test::WriteBytes(path, bytes);

    ReferenceRun run = RunReference(path);
    // Ends the test on a failed run, whose output might not parse and would then throw.
    ASSERT_EQ(run.status, 0) << run.output;
    Json theirs = test::ParseJson(run.output);
    Json ours = SaveFileJson(path, bytes);
    // The message after << is evaluated only when the check fails, so the pointer is dereferenced
    // only when there is an error member.
    EXPECT_EQ(theirs.Get("error"), nullptr) << CompactJson(*theirs.Get("error"));
    // Compares the members one by one as compact text, which also covers order and number
    // spelling. A difference is reported under the key it belongs to.
    for (const char* key : {"savefileVersion", "valuesRead", "values", "sharedObjects", "trailingValues", "streams", "recordTypeCounts"}) {
        ASSERT_NE(theirs.Get(key), nullptr) << key;
        EXPECT_EQ(CompactJson(*theirs.Get(key)), CompactJson(*ours.Get(key))) << key;
    }
}

INSTANTIATE_TEST_SUITE_P(Records, ReferenceReader, testing::ValuesIn(RECORDS),
                         [](const testing::TestParamInfo<RecordCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace arc
