/*
 * Checks the kOptions table and OptionValues, which turns the ReflowOptions and ProgramOptions
 * records into values looked up by key and back again. The tests require keys to be unique and
 * found exactly by FindOption, and choice options to carry their values. Non-switch controls need
 * a width, and exactly one option belongs to the queue. Round trips, defaults and CP949 storage of
 * rule text are also covered.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "options/OptionValues.h"

namespace tessaline {
namespace {

// FindOption must return the table's own entry and match case exactly, so "chkdot" finds nothing.
TEST(OptionTable, EveryKeyStandsOnceAndEveryChoiceHasItsValues) {
    std::set<std::string_view> keys;
    for (const Option& option : kOptions) {
        EXPECT_TRUE(keys.insert(option.Key).second) << option.Key;
        EXPECT_EQ(option.Kind() == OptionKind::Choice, !option.Choices.empty()) << option.Key;
        EXPECT_EQ(FindOption(option.Key), &option);
    }
    EXPECT_EQ(FindOption("chkdot"), nullptr);
}

TEST(OptionTable, ControlsBeyondTheQueueStandInTheSettingsPageGroups) {
    int queue = 0;
    for (const Option& option : kOptions) {
        if (option.Place.Group == OptionGroup::Queue) ++queue;
        EXPECT_EQ(option.Kind() != OptionKind::Switch, option.Place.Width > 0) << option.Key;
    }
    EXPECT_EQ(queue, 1);
}

TEST(OptionValues, TheRecordsComeBackAsTheyWent) {
    ReflowOptions rules;
    rules.Dot = true;
    rules.Indent = false;
    // The record holds this rule as CP949 bytes, while Text returns it in the same encoding as
    // this file's literals.
    rules.LineHead = "\xA1\xB8"
                     "a"; // 「a
    rules.LineEnd = "";
    ProgramOptions program;
    program.ChkFastOpen = false;
    program.EdtBackupFolder = "/home/독자";

    const OptionValues values(rules, program);
    EXPECT_EQ(values.Text("EdtLineHead"), "「a");
    EXPECT_EQ(OptionValues(values.Rules(), values.Program()), values);
    EXPECT_TRUE(values.Rules().Dot);
    EXPECT_EQ(values.Rules().LineHead, rules.LineHead);
    EXPECT_EQ(values.Program().EdtBackupFolder, program.EdtBackupFolder);
    EXPECT_FALSE(values.Program().ChkFastOpen);
}

TEST(OptionValues, StartAtTheRecordsDefaults) {
    OptionValues values;
    EXPECT_EQ(values, OptionValues(ReflowOptions{}, ProgramOptions{}));
    EXPECT_FALSE(values.Switch("ChkDot"));
    EXPECT_EQ(values.Text("EdtFileHeader"), "[#]");
}

TEST(OptionKey, StandsForTheEntryOfItsKey) {
    EXPECT_EQ(&SwitchKey("ChkDot").Entry(), FindOption("ChkDot"));
    EXPECT_EQ(&TextKey("EdtBackupFolder").Entry(), FindOption("EdtBackupFolder"));
    EXPECT_EQ(&ChoiceKey("CmbResultEncoding").Entry(), FindOption("CmbResultEncoding"));
}

// Text hands back a writable reference. In the rules record the emoji, which CP949 lacks, becomes
// ?.
TEST(OptionValues, ARuleListCharacterCodePage949LacksBecomesAQuestionMark) {
    OptionValues values;
    values.Text("EdtLineEnd") = "。😀";
    EXPECT_EQ(values.Rules().LineEnd, "\xA1\xA3?");
}

} // namespace
} // namespace tessaline
