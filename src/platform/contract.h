// A class's rules for its callers, checked where they are stated. KAVO_EXPECT(condition, rule)
// stops the program with the rule when the condition fails, in the builds that look for faults
// (debug, the sanitizers', the fuzz targets'; CMake defines KAVO_CONTRACTS there). The release
// builds compile the checks out: the tests and the fuzzer hold the callers to the rules there.
#pragma once

namespace kavo::platform {

#ifdef KAVO_CONTRACTS
inline constexpr bool kContractsChecked = true;
#else
inline constexpr bool kContractsChecked = false;
#endif

// Writes "FILE:LINE: broken rule: RULE" to the standard error and aborts.
[[noreturn]] void BreakContract(const char* file, int line, const char* rule);

}  // namespace kavo::platform

#ifdef KAVO_CONTRACTS
#define KAVO_EXPECT(condition, rule) \
  ((condition) ? void() : ::kavo::platform::BreakContract(__FILE__, __LINE__, rule))
#else
// Not evaluated, but still compiled: a check cannot rot in the release build, and a rule
// passed in as a parameter stays used.
#define KAVO_EXPECT(condition, rule) \
  static_cast<void>(sizeof((condition) ? 0 : 0) + sizeof(rule))
#endif
