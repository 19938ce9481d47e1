#pragma once

// Bodies of the engine's run threads. Each reports through the status slot and
// releases the engine on its way out.
namespace tintor {

void* StartCalibration(void* unused);
void* StartValidation(void* unused);
void* CheckCalibratorPosition(void* unused);

}  // namespace tintor
