/*
 * Supplies the build's default feedback address and checks that an address is a plain http or
 * https URL. The address must have at most 2000 characters and a host right after the scheme. It
 * may hold only printable ASCII, without quotes, backticks, angle brackets, backslash, braces,
 * pipe or caret.
 */
#include "shell/web_address.h"

#ifndef QUILLO_FEEDBACK_URL
#define QUILLO_FEEDBACK_URL ""
#endif

namespace quillo {

const char* DefaultFeedbackUrl() {
    return QUILLO_FEEDBACK_URL;
}

bool IsWebAddress(const std::string& url) {
    if (url.size() > 2000)
        return false;
    std::string rest;
    if (url.rfind("https://", 0) == 0)
        rest = url.substr(8);
    else if (url.rfind("http://", 0) == 0)
        rest = url.substr(7);
    else
        return false;
    // A host must follow the scheme.
    if (rest.empty() || rest[0] == '/' || rest[0] == '?' || rest[0] == '#' || rest[0] == ':')
        return false;
    for (unsigned char c : rest) {
        if (c <= 0x20 || c >= 0x7F)
            return false;
        if (c == '"' || c == '\'' || c == '`' || c == '<' || c == '>' || c == '\\' || c == '{' ||
            c == '}' || c == '|' || c == '^')
            return false;
    }
    return true;
}

}  // namespace quillo
