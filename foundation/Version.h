#pragma once

namespace velumbra
{
// The version the application reports and writes into its settings.
inline constexpr const char* versionString = "1.0.0";
}
