/*
 * Splits filter text at its NULs, reads the parts two by two as description and pattern list, and
 * rewrites each list from semicolons to the spaces the toolkit's name filters use.
 */
#include "platform/qt/file_filter.h"

#include <QString>
#include <vector>

namespace platform::qt {

namespace {

// "a\0b\0" gives {a, b}: the closing NUL adds no part. Two NULs in a row do give an empty one,
// where NameFilters stops.
std::vector<std::string> NulSeparated(const std::string& text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\0', start);
        if (end == std::string::npos) {
            parts.push_back(text.substr(start));
            break;
        }
        parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

QString Patterns(const std::string& list) {
    QStringList patterns;
    for (const QString& pattern : QString::fromStdString(list).split(u';', Qt::SkipEmptyParts)) {
        const QString trimmed = pattern.trimmed();
        if (trimmed.isEmpty()) continue;
        patterns.push_back(trimmed == QStringLiteral("*.*") ? QStringLiteral("*") : trimmed);
    }
    return patterns.join(u' ');
}

}  // namespace

QStringList NameFilters(const std::string& filter) {
    const std::vector<std::string> parts = NulSeparated(filter);
    QStringList filters;
    // i + 1 keeps a last description without patterns from being read as a pair.
    for (std::size_t i = 0; i + 1 < parts.size() && !parts[i].empty(); i += 2) {
        const QString patterns = Patterns(parts[i + 1]);
        if (patterns.isEmpty()) continue;
        filters.push_back(QStringLiteral("%1 (%2)").arg(QString::fromStdString(parts[i]), patterns));
    }
    return filters;
}

}  // namespace platform::qt
