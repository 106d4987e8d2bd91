#pragma once
// The conversion rules: eleven switches and two character lists (CP949 texts without
// separators). Defaults are those the settings page starts with.

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace tessaline {

// * ( - _ + = [ { ' ' ‘ " “ < 「 『 0-9
inline constexpr std::string_view kDefaultLineHead =
    "*(-_+=[{''\xA1\xAE\"\xA1\xB0<\xA1\xB8\xA1\xBA" "0123456789";
// . * ~ ! ) - _ = ] } " ” ' ' ’ ; > ? / 」 』 0-9
inline constexpr std::string_view kDefaultLineEnd =
    ".*~!)-_=]}\"\xA1\xB1''\xA1\xAF;>?/\xA1\xB9\xA1\xBB" "0123456789";

struct ReflowOptions {
    bool Prsv3 = true;
    bool DoubleReturn = true;
    bool DelFlag = true;
    bool DoubleSpace = true;
    bool Indent = true;
    bool LineEndSpace = true;
    bool ShortTitle = true;
    bool NumBreak = true;
    std::string LineEnd{kDefaultLineEnd};
    std::string LineHead{kDefaultLineHead};
    bool DelMarks = true;
    bool Dot = false;
    bool DblResult = false;
};

// Each rule bears the name of the settings control it comes from, which is also its key in
// the settings file and on the command line.
struct RuleSwitch {
    std::string_view Control;
    bool ReflowOptions::*Field;
};
struct RuleList {
    std::string_view Control;
    std::string ReflowOptions::*Field;
};

inline constexpr std::array<RuleSwitch, 11> kRuleSwitches{{
    {"ChkPrsv3", &ReflowOptions::Prsv3},
    {"ChkDoubleReturn", &ReflowOptions::DoubleReturn},
    {"ChkDelFlag", &ReflowOptions::DelFlag},
    {"ChkDoubleSpace", &ReflowOptions::DoubleSpace},
    {"ChkIndent", &ReflowOptions::Indent},
    {"ChkLineEndSpace", &ReflowOptions::LineEndSpace},
    {"ChkShortTitle", &ReflowOptions::ShortTitle},
    {"ChkNumBreak", &ReflowOptions::NumBreak},
    {"ChkDelMarks", &ReflowOptions::DelMarks},
    {"ChkDot", &ReflowOptions::Dot},
    {"ChkDblResult", &ReflowOptions::DblResult},
}};

inline constexpr std::array<RuleList, 2> kRuleLists{{
    {"EdtLineHead", &ReflowOptions::LineHead},
    {"EdtLineEnd", &ReflowOptions::LineEnd},
}};

// The list's characters in order (one or two bytes each); duplicates stay.
std::vector<std::string> SplitCharList(std::string_view list);

} // namespace tessaline
