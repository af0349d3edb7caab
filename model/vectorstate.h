#pragma once

namespace model {

// Qt Gui as Debian builds it fills pixels through ymm registers and returns without vzeroupper:
// XGETBV(1) shows the upper halves of ymm0-15 in use after any painting, and every SSE
// instruction then waits on them, so the model and libm ran 5 to 12 times slower in a window
// (bench/run, "inside the GUI process"). Each entry into the model's numbers clears that state
// where the processor has AVX, and does nothing elsewhere.
void clearUpperVectorState() noexcept;

} // namespace model
