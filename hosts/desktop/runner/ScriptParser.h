#pragma once
// Reads runner scripts: one command a line, "#" starts a comment (except in
// the free text that ends a type, pref string or expect-host line, which is
// taken whole). A bad line is reported as "FILE:LINE: what is wrong".

#include <optional>
#include <string>
#include <string_view>

#include "runner/Script.h"

namespace host {

struct ParseResult {
    Script script;
    std::optional<std::string> error;  // "FILE:LINE: ..." when the script is bad
    explicit operator bool() const { return !error; }
};

ParseResult parseScript(std::string_view text, const std::string& fileName);
ParseResult loadScript(const std::string& path);

}  // namespace host
