#pragma once
// The administration password used when the operator leaves the log-on field
// empty: four keypad characters, as the system's own default is set.
inline constexpr char kDefaultAdminPassword[] = "1234";
