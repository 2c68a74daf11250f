/*
 * Builds JSON trees and prints them. WriteJson goes through Pretty, which asks FitsOnOneLine about
 * a value and then either hands it whole to Compact or writes one member per line and recurses.
 * Compact thus gives both the one-line form and the text whose width decides the layout. Numbers
 * are stored as finished text and copied unchanged; strings and keys are escaped only when
 * printed.
 */
#include "player/save/JsonTree.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

namespace arc {

namespace {

// Decimal digits of a non-negative integer, as little-endian base-10^9 limbs.
class BigDecimal {
public:
    // Splits v into two limbs: 4294967295 becomes {294967295, 4}. Below 10^9 the upper limb is 0
    // and Trim drops it, or Digits would print a leading zero.
    explicit BigDecimal(uint32_t v) : limbs{v % BASE, v / BASE} { Trim(); }
    // A limb is below 10^9 and the factor below 2^32, so product plus carry fits in 64 bits.
    void Multiply(uint32_t factor) {
        uint64_t carry = 0;
        for (uint32_t& limb : limbs) {
            uint64_t x = static_cast<uint64_t>(limb) * factor + carry;
            limb = static_cast<uint32_t>(x % BASE);
            carry = x / BASE;
        }
        while (carry) {
            limbs.push_back(static_cast<uint32_t>(carry % BASE));
            carry /= BASE;
        }
    }
    std::string Digits() const {
        std::string s = std::to_string(limbs.back());
        char part[16];
        for (size_t i = limbs.size() - 1; i-- > 0;) {
            // Lower limbs need their leading zeros: {5, 1} is 1000000005, not 15.
            std::snprintf(part, sizeof part, "%09u", limbs[i]);
            s += part;
        }
        return s;
    }

private:
    static constexpr uint32_t BASE = 1'000'000'000;
    void Trim() {
        while (limbs.size() > 1 && limbs.back() == 0) limbs.pop_back();
    }
    std::vector<uint32_t> limbs;
};

// The value is mantissa * 2^e2, worked out in whole numbers so that no digit is rounded. The sign
// is added last, so negative zero gives "-0". Exponent 255 must not get here: Json::Float takes
// out NaN and the infinities first.
std::string ExactDecimal(uint32_t bits) {
    bool negative = (bits >> 31) != 0;
    int exponent = static_cast<int>((bits >> 23) & 0xFF);
    uint32_t mantissa = bits & 0x7FFFFF;
    if (exponent == 0) {
        exponent = 1;  // subnormal
    } else {
        mantissa |= 0x800000;
    }
    int e2 = exponent - 127 - 23;
    std::string s;
    if (mantissa == 0) {
        s = "0";
    } else if (e2 >= 0) {
        BigDecimal n(mantissa);
        for (int i = 0; i < e2; i++) n.Multiply(2);
        s = n.Digits();
    } else {
        // mantissa * 2^e2 = mantissa * 5^k / 10^k with k = -e2.
        auto k = static_cast<size_t>(-e2);
        BigDecimal n(mantissa);
        for (size_t i = 0; i < k; i++) n.Multiply(5);
        std::string digits = n.Digits();
        // Pads so that one digit is left before the point. For 0.5, mantissa 2^23 and k = 24 give
        // a 5 and 23 zeros, 24 digits; one zero in front makes the whole part "0".
        if (digits.size() <= k) digits.insert(0, k - digits.size() + 1, '0');
        std::string whole = digits.substr(0, digits.size() - k);
        std::string fraction = digits.substr(digits.size() - k);
        // When the fraction is all zeros the search gives npos, and npos + 1 wraps to 0, so
        // everything is erased and 1.0 prints as "1".
        fraction.erase(fraction.find_last_not_of('0') + 1);
        s = fraction.empty() ? whole : whole + "." + fraction;
    }
    return negative ? "-" + s : s;
}

// Length of a UTF-8 text in UTF-16 units, the measure of the line-width rule.
size_t Utf16Length(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s) {
        if ((c & 0xC0) != 0x80) n++;
        // Lead bytes from 0xF0 up start characters beyond 16 bits, which take two UTF-16 units.
        if (c >= 0xF0) n++;
    }
    return n;
}

// Length of the valid UTF-8 sequence at `i`, or 0.
size_t Utf8SequenceLength(const std::string& s, size_t i) {
    auto c = static_cast<unsigned char>(s[i]);
    size_t n = c < 0x80 ? 1 : c >= 0xC2 && c < 0xE0 ? 2 : c >= 0xE0 && c < 0xF0 ? 3 : c >= 0xF0 && c < 0xF5 ? 4 : 0;
    if (n == 0 || i + n > s.size()) return 0;
    for (size_t j = 1; j < n; j++) {
        if ((static_cast<unsigned char>(s[i + j]) & 0xC0) != 0x80) return 0;
    }
    return n;
}

void Quote(const std::string& s, std::string& out) {
    out += '"';
    for (size_t i = 0; i < s.size();) {
        char c = s[i];
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default: {
                if (static_cast<unsigned char>(c) < 0x20) {
                    char esc[8];
                    std::snprintf(esc, sizeof esc, "\\u%04x", static_cast<unsigned>(c));
                    out += esc;
                    // Leaves only the switch, so the i++ after it steps over this byte; the
                    // continue below skips that i++ because i has already moved.
                    break;
                }
                size_t n = Utf8SequenceLength(s, i);
                // Text that is not UTF-8 shows as the replacement character, as a decoder would.
                out += n ? s.substr(i, n) : "\xEF\xBF\xBD";
                i += n ? n : 1;
                continue;
            }
        }
        i++;
    }
    out += '"';
}

void Compact(const Json& v, std::string& out) {
    if (v.kind == Json::Kind::Raw) {
        out += v.text;
        return;
    }
    if (v.kind == Json::Kind::String) {
        Quote(v.text, out);
        return;
    }
    bool object = v.kind == Json::Kind::Object;
    out += object ? '{' : '[';
    for (size_t i = 0; i < v.items.size(); i++) {
        if (i > 0) out += ", ";
        if (object) {
            Quote(v.keys[i], out);
            out += ": ";
        }
        Compact(v.items[i], out);
    }
    out += object ? '}' : ']';
}

bool FitsOnOneLine(const Json& v) {
    if (v.IsScalar()) return true;
    for (const Json& item : v.items) {
        // [[], {}] may stay on one line, [[1]] may not, however short it is.
        if (!item.IsScalar() && !item.items.empty()) return false;
    }
    // Only the value's own text is measured, not its indentation, key or comma.
    return Utf16Length(CompactJson(v)) <= 110;
}

// The caller has already written the indentation and key of the first line, so only later lines
// are padded.
void Pretty(const Json& v, std::string& out, size_t indent) {
    if (FitsOnOneLine(v)) {
        Compact(v, out);
        return;
    }
    bool object = v.kind == Json::Kind::Object;
    std::string pad(indent + 2, ' ');
    out += object ? "{\n" : "[\n";
    for (size_t i = 0; i < v.items.size(); i++) {
        out += pad;
        if (object) {
            Quote(v.keys[i], out);
            out += ": ";
        }
        Pretty(v.items[i], out, indent + 2);
        if (i + 1 < v.items.size()) out += ',';
        out += '\n';
    }
    out += std::string(indent, ' ');
    out += object ? '}' : ']';
}

}  // namespace

Json Json::Raw(std::string text) {
    Json j;
    j.text = std::move(text);
    return j;
}

Json Json::Float(float v) {
    uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    if (std::isnan(v)) return String("NaN");
    if (std::isinf(v)) return String(v > 0 ? "Infinity" : "-Infinity");
    return Raw(ExactDecimal(bits));
}

Json Json::String(std::string text) {
    Json j;
    j.kind = Kind::String;
    j.text = std::move(text);
    return j;
}

Json Json::Array() {
    Json j;
    j.kind = Kind::Array;
    return j;
}

Json Json::Object() {
    Json j;
    j.kind = Kind::Object;
    return j;
}

Json& Json::Add(Json item) {
    items.push_back(std::move(item));
    return *this;
}

// keys and items run in parallel: keys[i] names items[i]. Mixing in the one-argument Add would
// shift the pairs. A repeated key is not refused; Get returns the first.
Json& Json::Add(std::string key, Json value) {
    keys.push_back(std::move(key));
    items.push_back(std::move(value));
    return *this;
}

const Json* Json::Get(const std::string& key) const {
    for (size_t i = 0; i < keys.size(); i++) {
        if (keys[i] == key) return &items[i];
    }
    return nullptr;
}

std::string WriteJson(const Json& value) {
    std::string out;
    Pretty(value, out, 0);
    out += '\n';
    return out;
}

std::string CompactJson(const Json& value) {
    std::string out;
    Compact(value, out);
    return out;
}

}  // namespace arc
