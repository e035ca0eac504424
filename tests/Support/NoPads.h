#pragma once
// A pad source with no pads at all, for tests that start the input system but play no pads: every slot
// answers "not connected", whatever machine the test runs on.
#include "Engine/Platform/KROGamepad.h"

#include <cstdint>

namespace KROTest
{

class NoPads : public KRO::PadSource
{
  public:
    uint32_t GetState(uint32_t, XINPUT_STATE*) override { return ERROR_DEVICE_NOT_CONNECTED; }
    uint32_t SetState(uint32_t, XINPUT_VIBRATION*) override { return ERROR_DEVICE_NOT_CONNECTED; }
};

} // namespace KROTest
