// The password store over libsecret's simple password calls. Texts of its errors are not
// shown or logged: a failing service only makes the store keep the password in memory.
#include "services/dialogs/secret_password_store.h"

#include <libsecret/secret.h>

#include <algorithm>

namespace quob::services::dialogs {

namespace {

constexpr const char* kAttribute = "purpose";
constexpr const char* kPurpose = "fame-server";
constexpr const char* kLabel = "QUOB FAME server password";

const SecretSchema* Schema() {
  static const SecretSchema schema = {
      "org.quob.FameServerPassword",
      SECRET_SCHEMA_NONE,
      {{kAttribute, SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
      0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
  return &schema;
}

// True when the call failed; the error is dropped unread.
bool Failed(GError* error) {
  if (error == nullptr) return false;
  g_error_free(error);
  return true;
}

}  // namespace

SecretServicePasswordStore::~SecretServicePasswordStore() { Forget(); }

void SecretServicePasswordStore::Forget() {
  if (memory_.has_value()) std::fill(memory_->begin(), memory_->end(), '\0');
  memory_.reset();
}

std::optional<std::string> SecretServicePasswordStore::Load() {
  if (service_) {
    GError* error = nullptr;
    gchar* found = secret_password_lookup_sync(Schema(), nullptr, &error, kAttribute, kPurpose, nullptr);
    if (!Failed(error)) {
      if (found == nullptr) return std::nullopt;
      std::string password(found);
      secret_password_free(found);  // wipes the library's copy
      return password;
    }
    service_ = false;
  }
  return memory_;
}

void SecretServicePasswordStore::Save(const std::string& password) {
  if (service_) {
    GError* error = nullptr;
    if (password.empty()) {
      secret_password_clear_sync(Schema(), nullptr, &error, kAttribute, kPurpose, nullptr);
    } else {
      secret_password_store_sync(Schema(), SECRET_COLLECTION_DEFAULT, kLabel, password.c_str(), nullptr, &error,
                                 kAttribute, kPurpose, nullptr);
    }
    if (!Failed(error)) {
      Forget();
      return;
    }
    service_ = false;
  }
  Forget();
  if (!password.empty()) memory_ = password;
}

void InstallSecretPasswordStore() {
  static SecretServicePasswordStore store;
  SetFamePasswordStore(&store);
}

}  // namespace quob::services::dialogs
