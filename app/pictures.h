#pragma once

#include <QPixmap>

// The pictures the windows show, read from files beside the program. A picture that loads
// is read once and kept; one that does not is asked for again at the next call.
namespace Pictures {

QPixmap alphaBig2();
QPixmap alpha2();
QPixmap Tarnik48();
QPixmap Quest();

// Makes folder the only place pictures are looked for. Tests only: the program always reads
// from its own installed location.
void setFolderForTesting(const QString &folder);

} // namespace Pictures
