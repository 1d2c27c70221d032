// The maths library's functions the program calls, taken from libm.so.6
// when first called. With the C++ runtime linked in, only the program's
// own figures need libm, and nothing of it runs before the first frame, so
// the screen starts without loading it (about 320 KiB of every start). The
// functions are libm's own, so every figure is the same to the last bit.
//
// Linked into the program only with QUARLO_STATIC_RUNTIME (shell/CMakeLists.txt),
// where the linker then leaves libm out; a function of libm that the
// program comes to call and that is not here brings libm back at start.
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void Missing(const char* what) {
  const char* why = ::dlerror();
  std::fprintf(stderr, "quarlo: the maths library (libm.so.6) %s%s%s\n", what, why ? ": " : "", why ? why : "");
  std::abort();
}

void* Library() {
  static void* const library = [] {
    void* loaded = ::dlopen("libm.so.6", RTLD_NOW | RTLD_LOCAL);
    if (loaded == nullptr) Missing("cannot be loaded");
    return loaded;
  }();
  return library;
}

template <class Function>
Function Resolved(const char* name) {
  void* function = ::dlsym(Library(), name);
  if (function == nullptr) Missing("lacks a function the program needs");
  return reinterpret_cast<Function>(function);
}

}  // namespace

// Declared as the C library declares them (<math.h> is left out, so that
// these are the only declarations here).
extern "C" {

long double powl(long double x, long double y) noexcept {
  static const auto real = Resolved<decltype(&powl)>("powl");
  return real(x, y);
}

long double expl(long double x) noexcept {
  static const auto real = Resolved<decltype(&expl)>("expl");
  return real(x);
}

long double logl(long double x) noexcept {
  static const auto real = Resolved<decltype(&logl)>("logl");
  return real(x);
}

long double log1pl(long double x) noexcept {
  static const auto real = Resolved<decltype(&log1pl)>("log1pl");
  return real(x);
}

double floor(double x) noexcept {
  static const auto real = Resolved<decltype(&floor)>("floor");
  return real(x);
}

double nearbyint(double x) noexcept {
  static const auto real = Resolved<decltype(&nearbyint)>("nearbyint");
  return real(x);
}

float fmodf(float x, float y) noexcept {
  static const auto real = Resolved<decltype(&fmodf)>("fmodf");
  return real(x, y);
}

long double roundl(long double x) noexcept {
  static const auto real = Resolved<decltype(&roundl)>("roundl");
  return real(x);
}

long lround(double x) noexcept {
  static const auto real = Resolved<decltype(&lround)>("lround");
  return real(x);
}

long lroundl(long double x) noexcept {
  static const auto real = Resolved<decltype(&lroundl)>("lroundl");
  return real(x);
}

// Named by the C++ runtime's number conversions (std::to_chars and
// std::from_chars of the wider floating types).
int fegetround() noexcept {
  static const auto real = Resolved<decltype(&fegetround)>("fegetround");
  return real();
}

int fesetround(int mode) noexcept {
  static const auto real = Resolved<decltype(&fesetround)>("fesetround");
  return real(mode);
}

}  // extern "C"
