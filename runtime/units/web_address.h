// Service addresses and the parts pasted into them: the HTTPS rule for endpoints, the one
// escaping of ids, keys and codes, and the masking of the service key in shown addresses.
#pragma once
#include <string>
#include <string_view>

namespace quob::runtime {

//! Where an escaped text goes in an address.
enum class UrlPart { kQueryValue, kPathSegment };

//! Percent-escapes every byte but letters, digits and "-._~" ("@" too in a path segment).
std::string EscapeUrlPart(std::string_view text, UrlPart part);

//! True for an "https://" address, or an "http://" one whose host is this machine's loopback.
bool IsAllowedEndpoint(std::string_view address);

//! The base address held by a setting, without trailing '/'; error 4841 when the setting is
//! empty, error 4840 when it is neither HTTPS nor loopback HTTP. Nothing is requested.
std::string ServiceEndpoint(const char* value, const char* setting);

//! The address with the value of every "api_key" query field shown as "********", and any
//! occurrence of the FRED key setting's value masked the same way.
std::string MaskSecrets(std::string_view text);

}  // namespace quob::runtime
