#include "data/server_address.h"

#include <cctype>

#include "data/postgres_engine.h"

namespace quotaplan {
namespace {

std::string AsciiLower(std::string_view text) {
    std::string out(text);
    for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool IsBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

}  // namespace

bool IsServerAddress(std::string_view text) {
    if (IsPostgresUri(text)) return true;
    std::size_t k = 0;
    while (k < text.size() && IsBlank(text[k])) ++k;
    const std::size_t key = k;
    while (k < text.size() &&
           (std::isalnum(static_cast<unsigned char>(text[k])) || text[k] == '_')) {
        ++k;
    }
    if (k == key || !std::isalpha(static_cast<unsigned char>(text[key]))) return false;
    while (k < text.size() && IsBlank(text[k])) ++k;
    return k < text.size() && text[k] == '=';
}

std::vector<std::string> PasswordsIn(std::string_view address) {
    std::vector<std::string> passwords;
    const std::string lower = AsciiLower(address);
    if (IsPostgresUri(address)) {
        // postgresql://user:password@host/...
        const auto authority = lower.find("://") + 3;
        const auto end = lower.find_first_of("/?", authority);
        const auto at = lower.rfind('@', end);
        const auto colon = lower.find(':', authority);
        if (at != std::string::npos && at >= authority && colon < at) {
            passwords.emplace_back(address.substr(colon + 1, at - colon - 1));
        }
        // ...?password=...&...
        for (auto found = lower.find("password=", end); found != std::string::npos;
             found = lower.find("password=", found + 1)) {
            if (found == 0 || (lower[found - 1] != '?' && lower[found - 1] != '&')) continue;
            const auto value = found + 9;
            const auto stop = lower.find('&', value);
            passwords.emplace_back(
                address.substr(value, stop == std::string::npos ? stop : stop - value));
        }
    } else {
        // ... password = 'a value' ...  or  password=value
        for (auto found = lower.find("password"); found != std::string::npos;
             found = lower.find("password", found + 1)) {
            if (found > 0 && !IsBlank(lower[found - 1])) continue;
            auto k = found + 8;
            while (k < lower.size() && IsBlank(lower[k])) ++k;
            if (k == lower.size() || lower[k] != '=') continue;
            ++k;
            while (k < lower.size() && IsBlank(lower[k])) ++k;
            std::string value;
            if (k < lower.size() && lower[k] == '\'') {
                for (++k; k < address.size() && address[k] != '\''; ++k) {
                    if (address[k] == '\\' && k + 1 < address.size()) ++k;
                    value += address[k];
                }
            } else {
                for (; k < address.size() && !IsBlank(address[k]); ++k) {
                    value += address[k];
                }
            }
            passwords.push_back(std::move(value));
        }
    }
    return passwords;
}

std::string WithoutPassword(std::string text, std::string_view address) {
    for (const auto& password : PasswordsIn(address)) {
        if (password.empty()) continue;
        for (auto found = text.find(password); found != std::string::npos;
             found = text.find(password, found + 3)) {
            text.replace(found, password.size(), "***");
        }
    }
    return text;
}

}  // namespace quotaplan
