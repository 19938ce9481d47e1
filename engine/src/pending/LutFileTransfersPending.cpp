/*
 * Sends nothing: the 1D table transfer answers 7, the 3D one 413.
 */
#include "monitor/LutFileTransfers.h"

namespace tintor {

std::int32_t Send1DLUTFileData(int, int, unsigned short*, unsigned short*, unsigned short*) { return 7; }
std::int32_t Send3DLUTFullData(unsigned short*, int) { return 413; }

}  // namespace tintor
