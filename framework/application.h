// The application object: start-up settings, the yield and error raising.
#pragma once

namespace quob::framework {

//! Headless application object; the desktop front end derives from it.
class EApplication {
 public:
  explicit EApplication(const char* program_path = nullptr);
  virtual ~EApplication();
  EApplication(const EApplication&) = delete;
  EApplication& operator=(const EApplication&) = delete;

  //! The yield: 0 acts on every 500th call, 1 at once; raises error 1 on a stop request.
  virtual void PumpMessages(int immediate);
  //! Clears the calling thread's cancel flag and throws the number.
  virtual void RaiseError(int number);
  virtual void Alert(const char* text);

  static EApplication* Current();
};

}  // namespace quob::framework
