#include "icc/ProfileBuffer.h"

namespace tintor {

unsigned char _mIccProfile[kIccProfileCapacity] = {};
std::int32_t sizeProfile = 0;
char tDescription[100] = {};

}  // namespace tintor
