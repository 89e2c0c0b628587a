#pragma once
// JSON text from outside the program (preference files, the host's lists):
// parsed without recursion, with a bound on nesting, and with a number too
// large for a double read as null, so that no text can exhaust the stack and
// one bad number costs only its own value.

#include <rapidjson/encodedstream.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace engine::json {

// Arrays and objects nested deeper than this refuse the whole text. Every
// text this game reads is one or two levels deep.
inline constexpr int kMaxDepth = 256;
// Numbers beyond a double ("1e999") read as null, this many at most in one
// text; each costs one more parse, and one more refuses the text.
inline constexpr int kMaxHugeNumbers = 16;

struct Attempt {
    rapidjson::ParseResult result;
    bool tooDeep = false;
};

// Passes SAX events on to `inner` and stops the parse once arrays and
// objects nest deeper than kMaxDepth.
template <class Inner>
class DepthLimit {
public:
    using Ch = char;
    explicit DepthLimit(Inner& inner) : inner_(inner) {}
    bool tooDeep() const { return tooDeep_; }

    bool Null() { return inner_.Null(); }
    bool Bool(bool b) { return inner_.Bool(b); }
    bool Int(int i) { return inner_.Int(i); }
    bool Uint(unsigned u) { return inner_.Uint(u); }
    bool Int64(std::int64_t i) { return inner_.Int64(i); }
    bool Uint64(std::uint64_t u) { return inner_.Uint64(u); }
    bool Double(double d) { return inner_.Double(d); }
    bool RawNumber(const Ch* s, rapidjson::SizeType n, bool copy) { return inner_.RawNumber(s, n, copy); }
    bool String(const Ch* s, rapidjson::SizeType n, bool copy) { return inner_.String(s, n, copy); }
    bool Key(const Ch* s, rapidjson::SizeType n, bool copy) { return inner_.Key(s, n, copy); }
    bool StartObject() { return enter() && inner_.StartObject(); }
    bool EndObject(rapidjson::SizeType n) { return --depth_, inner_.EndObject(n); }
    bool StartArray() { return enter() && inner_.StartArray(); }
    bool EndArray(rapidjson::SizeType n) { return --depth_, inner_.EndArray(n); }

private:
    bool enter() {
        if (++depth_ > kMaxDepth) {
            tooDeep_ = true;
            return false;
        }
        return true;
    }

    Inner& inner_;
    int depth_ = 0;
    bool tooDeep_ = false;
};

// One parse of `text` into `handler`: the iterative reader (constant stack),
// nesting capped. The text need not end in NUL; a UTF-8 byte-order mark is skipped.
template <unsigned Flags, class Handler>
Attempt parseOnce(std::string_view text, Handler& handler) {
    DepthLimit<Handler> capped(handler);
    rapidjson::MemoryStream bytes(text.data(), text.size());
    rapidjson::EncodedInputStream<rapidjson::UTF8<>, rapidjson::MemoryStream> stream(bytes);
    rapidjson::Reader reader;
    Attempt attempt;
    attempt.result = reader.Parse<Flags | rapidjson::kParseIterativeFlag>(stream, capped);
    attempt.tooDeep = capped.tooDeep();
    return attempt;
}

// Runs `attempt` on `text` and, after each number too large for a double, on
// a copy with that number replaced by null; `attempt` must start its handler
// afresh on every call. Returns "" when a parse took the whole text, or why
// the text is refused ("nested deeper than 256 levels", "not JSON: ...").
std::string parseTolerant(std::string_view text, const std::function<Attempt(std::string_view)>& attempt);

}  // namespace engine::json
