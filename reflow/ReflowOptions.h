#pragma once
// The conversion rules: eleven switches and two character lists (CP949 texts without
// separators). The initialisers are the rules' defaults, which the settings page starts with.

#include <string>
#include <string_view>
#include <vector>

namespace tessaline {

// * ( - _ + = [ { ' ' ‘ " “ < 「 『 0-9
inline constexpr std::string_view kDefaultLineHead = "*(-_+=[{''\xA1\xAE\"\xA1\xB0<\xA1\xB8\xA1\xBA"
                                                     "0123456789";
// . * ~ ! ) - _ = ] } " ” ' ' ’ ; > ? / 」 』 0-9
inline constexpr std::string_view kDefaultLineEnd = ".*~!)-_=]}\"\xA1\xB1''\xA1\xAF;>?/\xA1\xB9\xA1\xBB"
                                                    "0123456789";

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
    // Paragraph ends found from the layout of the whole text (reflow/SmartReflow.h).
    bool SmartReflow = false;
};

// The list's characters in order (one or two bytes each); duplicates stay.
std::vector<std::string> SplitCharList(std::string_view list);

} // namespace tessaline
