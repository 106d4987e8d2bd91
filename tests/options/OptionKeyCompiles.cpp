// Compiled, not run: each OPTION_KEY_CASE names settings as code would. Case 0 must compile;
// the others must not, with the failed lookup named in the compiler's message.

#include "options/OptionValues.h"

namespace tessaline {

bool Named(OptionValues& values) {
#if OPTION_KEY_CASE == 0
    return values.Switch("ChkDot") && !values.Text("EdtLineEnd").empty() && values.Choice("CmbSourceEncoding") == 0;
#elif OPTION_KEY_CASE == 1
    return values.Switch("ChkDott"); // misspelt
#elif OPTION_KEY_CASE == 2
    return values.Text("ChkDot").empty(); // a switch taken for a text
#elif OPTION_KEY_CASE == 3
    return values.Switch("chkdot"); // keys match exactly
#endif
}

} // namespace tessaline
