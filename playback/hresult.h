#pragma once
// Result codes of the playback engine. Callers compare against these exact values, so each keeps
// its number.

#include <cstdint>

namespace talvo {

using HResult = std::int32_t;

constexpr HResult kS_OK = 0;
constexpr HResult kS_FALSE = 1;
constexpr HResult kE_FAIL = static_cast<HResult>(0x80004005u);
constexpr HResult kE_POINTER = static_cast<HResult>(0x80004003u);
constexpr HResult kE_NOINTERFACE = static_cast<HResult>(0x80004002u);
constexpr HResult kVFW_E_WRONG_STATE = static_cast<HResult>(0x80040227u);
constexpr HResult kNotSetUp = -1;
// What the text-sample reader answers when there are no more samples.
constexpr HResult kEndOfSamples = 38;

constexpr bool Failed(HResult result)
{
    return result < 0;
}

} // namespace talvo
