#pragma once

#include <QPixmap>

// The pictures the windows show, read from files beside the program. A picture that loads
// is read once and kept; one that does not is asked for again at the next call.
namespace Pictures {

QPixmap alphaBig2();
QPixmap alpha2();
QPixmap Tarnik48();
QPixmap Quest();

// Makes folder the only place pictures are looked for (an empty one gives back the program's
// own places) and forgets the pictures read so far. Tests only.
void setFolderForTesting(const QString &folder);

} // namespace Pictures
