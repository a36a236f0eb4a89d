#pragma once
// The windows-1250 code page of the original program's files (exports,
// password digests). Characters it lacks are written by the caller's rule.
#include <QByteArray>
#include <QString>
#include <QStringView>

namespace velmora {

enum class Unmappable { QuestionMark, XmlCharRef };

QByteArray to_windows1250(const QString &text, Unmappable rule = Unmappable::QuestionMark);
// The same bytes appended to out, for writers that build a file piece by
// piece, followed by after unless it is 0.
void append_windows1250(QByteArray &out, QStringView text, Unmappable rule = Unmappable::QuestionMark, char after = 0);
QString from_windows1250(const QByteArray &bytes);

// The text with every lone UTF-16 surrogate (half of a pair without its
// other half) replaced by U+FFFD and every other character kept: what is
// stored or encoded never takes the next character along with it.
QString valid_utf16(const QString &text);

}  // namespace velmora
