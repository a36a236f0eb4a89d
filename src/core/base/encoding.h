#pragma once
// The windows-1250 code page of the original program's files (exports,
// password digests). Characters it lacks are written by the caller's rule.
#include <QByteArray>
#include <QString>

namespace velmora {

enum class Unmappable { QuestionMark, XmlCharRef };

QByteArray to_windows1250(const QString &text, Unmappable rule = Unmappable::QuestionMark);
QString from_windows1250(const QByteArray &bytes);

}  // namespace velmora
