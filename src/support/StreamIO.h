#pragma once

#include <cstdint>

#include "platform/core/ComStream.h"

// A stream may deliver or take fewer bytes than asked in one call; these repeat the call until the count
// is reached, the stream fails, or it moves nothing. They report whether the whole count went through.
// A call that answers S_OK without filling the count it was given moved the whole count; one that answers
// S_FALSE without filling it moved nothing that can be counted on.
bool ReadStreamFully(Platform::IStream* stream, void* buffer, uint32_t count);
bool WriteStreamFully(Platform::IStream* stream, const void* buffer, uint32_t count);
