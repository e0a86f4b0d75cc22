#pragma once
// The maker's contact details that a new contact table and a new label
// table start with (the same office as the support address in
// core/shared.h).
namespace bx::maker {

inline constexpr const char* kName = "Dana Whitfield";
inline constexpr const char* kAddress = "1200 Harbor Lane, Suite 4";
inline constexpr const char* kCity = "Bayport";
inline constexpr const char* kState = "OR";
inline constexpr const char* kZip = "97000";
inline constexpr const char* kWorkPhone = "503-555-0142";
inline constexpr const char* kFaxPhone = "503-555-0143";

}  // namespace bx::maker
