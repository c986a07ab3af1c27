// Strict, since what follows the URL's scheme may be a secret as a whole.
#include "jighost/history/ServerAddress.h"

#include <algorithm>
#include <cctype>

#include "jighost/text/HostError.h"

/// Whether each "%" stands ahead of two hexadecimal digits.
static bool IsEncoded(const std::string& text) {
    const auto isDigit = [&](std::size_t i) {
        return i < text.size() && std::isxdigit(static_cast<unsigned char>(text[i])) != 0;
    };
    for (auto i = text.find('%'); i != std::string::npos; i = text.find('%', i + 1)) {
        if (!isDigit(i + 1) || !isDigit(i + 2)) {
            return false;
        }
    }
    return true;
}

static bool HasPasswordOption(std::string options) {
    std::transform(options.begin(), options.end(), options.begin(), [](unsigned char character) {
        return static_cast<char>(std::tolower(character));
    });
    return options.find("password") != std::string::npos || options.find('%') != std::string::npos;
}

/// Whether each ":" stands ahead of a port; without "@HOST" it would be a password. An address in
/// brackets has its own.
static bool HasPorts(const std::string& hosts) {
    bool bPort = false;
    bool bBracket = false;
    for (const char character : hosts) {
        bBracket = character == '[' || (bBracket && character != ']');
        bPort = (character == ':' && !bBracket) || (bPort && character != ',');
        if (bPort && character != ':' && std::isdigit(static_cast<unsigned char>(character)) == 0) {
            return false;
        }
    }
    return true;
}

std::string ServerName(const std::string& url) {
    const std::size_t begin = url.find("://") + 3;
    const std::size_t at = url.rfind('@');
    const std::size_t host = at == std::string::npos ? begin : at + 1;
    const std::size_t end = std::min(url.find('?', host), url.size());
    const std::string user = url.substr(begin, host - begin);
    if (std::count(user.begin(), user.end(), '@') > 1 ||
        user.find_first_of("/?#[] ") != std::string::npos || !IsEncoded(url) ||
        !HasPorts(url.substr(host, url.find_first_of("/?", host) - host))) {
        throw HostError(
            EXIT_WRONG_USE,
            "--database: expected a URL such as postgresql://line:pass%40word@host:5432/history, "
            "with each character of %/?#@[] and blanks in name and password as %NN");
    }
    if (HasPasswordOption(url.substr(end))) {
        throw HostError(
            EXIT_WRONG_USE,
            "--database: expected options without '%' and without a password, which stands behind "
            "the "
            "name or in the file ~/.pgpass");
    }
    return url.substr(0, begin) + url.substr(host, end - host);
}
