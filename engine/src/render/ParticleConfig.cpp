/*
 * Reads a particle definition from an XML property list into a ParticleConfig and unpacks the
 * picture that may be embedded in it. The parser walks the dictionary in key and value pairs,
 * turns each known value into a small tagged form, and hands it to a setter looked up by key. A
 * setter that rejects its value makes the whole definition fail, with a logged reason, so callers
 * get a complete config or none. The embedded picture stays as text during parsing and is decoded
 * when asked for.
 */
#include "engine/render/ParticleConfig.h"

#include "engine/base/Log.h"
#include "render/image/Base64.h"
#include "render/image/Inflate.h"
#include "render/image/ReadFile.h"

#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <functional>
#include <string_view>
#include <unordered_map>

namespace engine {
namespace {

constexpr const char* kTag = "particles";

// What a value element of the property list holds, as far as the config cares.
struct Value {
    // Bad: a broken number, or a dictionary, array or date element.
    enum class Kind { Number, Text, Bad } kind = Kind::Bad;
    // Meaningful when kind is Number; a broken number leaves it at 0 with kind Bad.
    double number = 0.0;
    // Points into the parsed XML document, so it must not outlive it. It stays empty for true and
    // false, which is how textField tells them from written numbers.
    std::string_view text;
};

// Returns an empty view for blank input, without which the substr below would get npos as its
// start and throw.
std::string_view trim(std::string_view s) {
    constexpr std::string_view ws = " \t\r\n";
    const auto b = s.find_first_not_of(ws);
    if (b == std::string_view::npos) {
        return {};
    }
    return s.substr(b, s.find_last_not_of(ws) - b + 1);
}

std::optional<double> parseNumber(std::string_view s) {
    s = trim(s);
    // from_chars does not accept a leading plus sign, so it is taken off first: "+1.5" reads as
    // 1.5.
    if (!s.empty() && s.front() == '+') {
        s.remove_prefix(1);
    }
    double v = 0.0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole text must be used up, so "12px" is refused instead of read as 12. from_chars also
    // accepts "inf" and "nan", which the isfinite test keeps out of the config.
    if (s.empty() || ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) {
        return std::nullopt;
    }
    return v;
}

// Element names not handled here keep the default kind Bad, which makes the setters refuse them.
Value readValue(const pugi::xml_node& node) {
    const std::string_view name = node.name();
    Value v;
    if (name == "string" || name == "data") {  // <data> is base64 too
        v.kind = Value::Kind::Text;
        v.text = node.child_value();
    } else if (name == "real" || name == "integer") {
        v.text = node.child_value();
        if (auto n = parseNumber(v.text)) {
            v.kind = Value::Kind::Number;
            v.number = *n;
        }
    } else if (name == "true" || name == "false") {
        v.kind = Value::Kind::Number;
        v.number = name == "true" ? 1.0 : 0.0;
    }
    return v;
}

// Each setter takes the value and says whether it fits the field.
using Setter = std::function<bool(ParticleConfig&, const Value&)>;

// Numbers written as text count too: <string>0.5</string> gives 0.5 just as <real>0.5</real> does.
std::optional<double> numberOf(const Value& v) {
    if (v.kind == Value::Kind::Number) {
        return v.number;
    }
    if (v.kind == Value::Kind::Text) {
        return parseNumber(v.text);
    }
    return std::nullopt;
}

// Builds a setter bound to one float member, so the table below needs no function per field.
Setter floatField(float ParticleConfig::*field) {
    return [field](ParticleConfig& c, const Value& v) {
        const auto n = numberOf(v);
        // parseNumber lets through any finite double, but a value such as 1e39 does not fit a
        // float. The 1e30 bound keeps the cast in range and leaves room for later arithmetic.
        if (!n || std::abs(*n) > 1e30) {
            return false;
        }
        c.*field = static_cast<float>(*n);
        return true;
    };
}

// Same checks as floatField, for one component of a nested struct; gravityx, for example, writes
// gravity and then its x.
template <typename Member>
Setter floatIn(Member ParticleConfig::*outer, float Member::*inner) {
    return [outer, inner](ParticleConfig& c, const Value& v) {
        const auto n = numberOf(v);
        if (!n || std::abs(*n) > 1e30) {
            return false;
        }
        (c.*outer).*inner = static_cast<float>(*n);
        return true;
    };
}

std::optional<int> integerOf(const Value& v, double lo, double hi) {
    const auto n = numberOf(v);
    // The range is tested before rounding, so with 0 to 1 allowed, 0.6 becomes 1, but 1.4 and -0.3
    // are refused although they would round into range. The test also keeps the cast to int in
    // range for the bounds used here.
    if (!n || *n < lo || *n > hi) {
        return std::nullopt;
    }
    return static_cast<int>(std::lround(*n));
}

bool isBlendFactor(int f) {
    // ZERO, ONE, the SRC/DST colour and alpha factors, SRC_ALPHA_SATURATE and the constant ones.
    return f == 0 || f == 1 || (f >= 0x0300 && f <= 0x0308) || (f >= 0x8001 && f <= 0x8004);
}

Setter blendField(int ParticleConfig::*field) {
    return [field](ParticleConfig& c, const Value& v) {
        // Accepts a blend factor as a plain number: 770, which is 0x0302, passes, while 5 is in
        // range but no blend factor and is refused.
        const auto n = integerOf(v, 0, 0xFFFF);
        if (!n || !isBlendFactor(*n)) {
            return false;
        }
        c.*field = *n;
        return true;
    };
}

Setter textField(std::string ParticleConfig::*field) {
    return [field](ParticleConfig& c, const Value& v) {
        if (v.kind == Value::Kind::Bad || (v.kind == Value::Kind::Number && v.text.empty())) {
            return false;  // text comes from <string>, <data>, <real> or <integer> only
        }
        // Copies the text, since the view it comes from ends with the XML document.
        c.*field = std::string(trim(v.text));
        return true;
    };
}

// The table is built on the first call and shared afterwards. Its keys are string literals, so the
// views stay valid, and a key cut from the XML can be looked up without making a string.
const std::unordered_map<std::string_view, Setter>& setters() {
    using C = ParticleConfig;
    static const std::unordered_map<std::string_view, Setter> table = {
        {"emitterType",
         [](C& c, const Value& v) {
             // The bounds must match the enum's values, because the cast below does no checking of
             // its own.
             const auto n = integerOf(v, 0, 1);
             if (!n)
                 return false;
             c.emitterType = static_cast<C::EmitterType>(*n);
             return true;
         }},
        {"maxParticles",
         [](C& c, const Value& v) {
             const auto n = numberOf(v);
             if (!n || *n < 0)
                 return false;
             // A large count is capped, not refused. The inner limit of 1e9 comes first so that
             // lround gets a value that fits a 32-bit long; 5e12 becomes 1e9 and then
             // kMaxParticlesLimit.
             c.maxParticles = static_cast<int>(std::min(std::lround(std::min(*n, 1e9)), long{C::kMaxParticlesLimit}));
             return true;
         }},
        {"duration", floatField(&C::duration)},
        {"angle", floatField(&C::angle)},
        {"angleVariance", floatField(&C::angleVariance)},
        {"speed", floatField(&C::speed)},
        {"speedVariance", floatField(&C::speedVariance)},
        {"gravityx", floatIn(&C::gravity, &Vec2::x)},
        {"gravityy", floatIn(&C::gravity, &Vec2::y)},
        {"radialAcceleration", floatField(&C::radialAcceleration)},
        {"radialAccelVariance", floatField(&C::radialAccelVariance)},
        {"tangentialAcceleration", floatField(&C::tangentialAcceleration)},
        {"tangentialAccelVariance", floatField(&C::tangentialAccelVariance)},
        {"particleLifespan", floatField(&C::particleLifespan)},
        {"particleLifespanVariance", floatField(&C::particleLifespanVariance)},
        {"startParticleSize", floatField(&C::startParticleSize)},
        {"startParticleSizeVariance", floatField(&C::startParticleSizeVariance)},
        {"finishParticleSize", floatField(&C::finishParticleSize)},
        {"finishParticleSizeVariance", floatField(&C::finishParticleSizeVariance)},
        {"startColorRed", floatIn(&C::startColor, &Color4F::r)},
        {"startColorGreen", floatIn(&C::startColor, &Color4F::g)},
        {"startColorBlue", floatIn(&C::startColor, &Color4F::b)},
        {"startColorAlpha", floatIn(&C::startColor, &Color4F::a)},
        {"startColorVarianceRed", floatIn(&C::startColorVariance, &Color4F::r)},
        {"startColorVarianceGreen", floatIn(&C::startColorVariance, &Color4F::g)},
        {"startColorVarianceBlue", floatIn(&C::startColorVariance, &Color4F::b)},
        {"startColorVarianceAlpha", floatIn(&C::startColorVariance, &Color4F::a)},
        {"finishColorRed", floatIn(&C::finishColor, &Color4F::r)},
        {"finishColorGreen", floatIn(&C::finishColor, &Color4F::g)},
        {"finishColorBlue", floatIn(&C::finishColor, &Color4F::b)},
        {"finishColorAlpha", floatIn(&C::finishColor, &Color4F::a)},
        {"finishColorVarianceRed", floatIn(&C::finishColorVariance, &Color4F::r)},
        {"finishColorVarianceGreen", floatIn(&C::finishColorVariance, &Color4F::g)},
        {"finishColorVarianceBlue", floatIn(&C::finishColorVariance, &Color4F::b)},
        {"finishColorVarianceAlpha", floatIn(&C::finishColorVariance, &Color4F::a)},
        {"rotationStart", floatField(&C::rotationStart)},
        {"rotationStartVariance", floatField(&C::rotationStartVariance)},
        {"rotationEnd", floatField(&C::rotationEnd)},
        {"rotationEndVariance", floatField(&C::rotationEndVariance)},
        {"sourcePositionx", floatIn(&C::sourcePosition, &Vec2::x)},
        {"sourcePositiony", floatIn(&C::sourcePosition, &Vec2::y)},
        {"sourcePositionVariancex", floatIn(&C::sourcePositionVariance, &Vec2::x)},
        {"sourcePositionVariancey", floatIn(&C::sourcePositionVariance, &Vec2::y)},
        {"maxRadius", floatField(&C::maxRadius)},
        {"maxRadiusVariance", floatField(&C::maxRadiusVariance)},
        {"minRadius", floatField(&C::minRadius)},
        {"minRadiusVariance", floatField(&C::minRadiusVariance)},
        {"rotatePerSecond", floatField(&C::rotatePerSecond)},
        {"rotatePerSecondVariance", floatField(&C::rotatePerSecondVariance)},
        {"blendFuncSource", blendField(&C::blendFuncSource)},
        {"blendFuncDestination", blendField(&C::blendFuncDestination)},
        {"textureFileName", textField(&C::textureFileName)},
        {"textureImageData", textField(&C::textureImageData)},
        {"yCoordFlipped",
         [](C& c, const Value& v) {
             const auto n = numberOf(v);
             if (!n)
                 return false;
             // Any number other than 0 turns this on, so -1 and true both count.
             c.yCoordFlipped = *n != 0.0;
             return true;
         }},
        {"positionType",
         [](C& c, const Value& v) {
             const auto n = integerOf(v, 0, 2);
             if (!n)
                 return false;
             c.positionType = static_cast<C::PositionType>(*n);
             return true;
         }},
    };
    return table;
}

// Logs the reason and returns the empty result, so that parse and loadFile can refuse in one
// return statement.
std::optional<ParticleConfig> refuse(const std::string& name, const std::string& why) {
    log::warningOnce(kTag, name, "cannot read particle definition '" + name + "': " + why);
    return std::nullopt;
}

// The size is compared first so that memcmp does not read past the end of short data.
bool startsWith(std::span<const std::uint8_t> data, std::string_view prefix) {
    return data.size() >= prefix.size() && std::memcmp(data.data(), prefix.data(), prefix.size()) == 0;
}

}  // namespace

// The rate that keeps the system full in a steady state: 500 particles living 2 s need 250 a
// second. A lifespan of zero or less gives 0, which avoids the division and makes the emitter emit
// nothing.
float ParticleConfig::emissionRate() const {
    return particleLifespan > 0.0f ? static_cast<float>(maxParticles) / particleLifespan : 0.0f;
}

// Fields whose key is absent keep their defaults, unknown keys are skipped with their value
// unread, and a repeated key leaves the last value in place.
std::optional<ParticleConfig> ParticleConfig::parse(std::span<const std::uint8_t> xml, const std::string& nameForLog) {
    if (xml.empty()) {
        return refuse(nameForLog, "empty data");
    }
    if (xml.size() > kMaxFileBytes) {
        return refuse(nameForLog, "data too large");
    }
    pugi::xml_document doc;
    // No DOCTYPE entities are expanded by pugixml, so the size bound holds.
    const pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size(), pugi::parse_default);
    if (!parsed) {
        return refuse(nameForLog, std::string("not XML (") + parsed.description() + ")");
    }
    pugi::xml_node dict = doc.child("plist").child("dict");
    // A bare dictionary without the plist wrapper is accepted as well.
    if (!dict) {
        dict = doc.child("dict");
    }
    if (!dict) {
        return refuse(nameForLog, "no property-list dictionary");
    }

    ParticleConfig config;
    config.name = nameForLog;
    const auto& table = setters();
    for (pugi::xml_node node = dict.first_child(); node; node = node.next_sibling()) {
        if (node.type() != pugi::node_element) {
            continue;
        }
        if (std::string_view(node.name()) != "key") {
            return refuse(nameForLog, std::string("expected a key, found <") + node.name() + ">");
        }
        const std::string_view key = trim(node.child_value());
        pugi::xml_node valueNode = node.next_sibling();
        while (valueNode && valueNode.type() != pugi::node_element) {
            valueNode = valueNode.next_sibling();
        }
        // Two keys in a row mean the first has no value. Without this test the second key would be
        // taken as the value, and the pairs after it would be read out of step.
        if (!valueNode || std::string_view(valueNode.name()) == "key") {
            return refuse(nameForLog, "key '" + std::string(key) + "' has no value");
        }
        // Moves the loop onto the value, so that its next step lands on the following key.
        node = valueNode;
        const auto it = table.find(key);
        if (it == table.end()) {
            continue;  // keys this engine does not use
        }
        if (!it->second(config, readValue(valueNode))) {
            return refuse(nameForLog, "bad value for '" + std::string(key) + "'");
        }
    }
    return config;
}

std::optional<ParticleConfig> ParticleConfig::loadFile(const std::string& path) {
    image::ReadResult file = image::readFile(path, kMaxFileBytes);
    if (file.error) {
        return refuse(path, image::describe(*file.error));
    }
    // The path becomes the config's name, which later goes into log messages and into the cache
    // key of an embedded texture.
    return parse(file.bytes, path);
}

// Goes from base64 text to bytes, then through decompression if needed, then to the image decoder.
// Blank text means there is no embedded picture and returns empty without a warning.
std::optional<Image> ParticleConfig::decodeEmbeddedTexture() const {
    if (trim(textureImageData).empty()) {
        return std::nullopt;
    }
    const std::string key = name + " (embedded texture)";
    ImageLimits limits;
    // Both decode calls below get these limits, so the side length is bounded whether or not the
    // picture was compressed.
    limits.maxWidth = kMaxEmbeddedTextureSide;
    limits.maxHeight = kMaxEmbeddedTextureSide;
    auto warn = [&key](const char* why) {
        log::warningOnce(kTag, key, "cannot read " + key + ": " + why);
        return std::nullopt;
    };
    const auto packed = image::decodeBase64(textureImageData);
    if (!packed) {
        return warn("not base64");
    }
    // Some tools embed the picture file itself, without compression.
    if (startsWith(*packed, "\x89PNG") || startsWith(*packed, "\xFF\xD8\xFF")) {
        return Image::decode(*packed, key, limits);
    }
    // The output is bounded because a small compressed stream can expand to a very large one.
    const auto picture = image::inflateBounded(*packed, kMaxTextureBytes);
    if (!picture) {
        return warn("not a complete gzip or zlib stream, or too large");
    }
    return Image::decode(*picture, key, limits);
}

}  // namespace engine
