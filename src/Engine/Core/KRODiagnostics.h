#pragma once
// Run-time checks that stay on in the shipped game. A failed check shows a box naming the source place;
// Abort ends the program with status 1, Retry breaks into an attached debugger, Ignore carries on.

namespace KRO
{

// Returns false when `condition` holds; true after the box when the user chose Retry or Ignore.
bool AssertCheck(bool condition, const char* file, int line, const char* format, ...)
    __attribute__((format(printf, 4, 5)));
// Returns false when `condition` is false; true after the box when the user chose Retry or Ignore.
bool ErrorCheck(bool condition, const char* file, int line, const char* format, ...)
    __attribute__((format(printf, 4, 5)));

// Reports a failed system call with errno's text ("%s failed with error %d: %s") and ends the program
// with that error code (1 when the code does not fit an exit status).
[[noreturn]] void ShowWin32ErrorAndExit(const char* operation);

// Drains pending OpenGL errors, writing "GL_<name> - <file>:<line>" for each to stderr.
void CheckGLError(const char* file, int line);
// The same with a replaceable error source, for tests; at most 32 errors are read per call.
void CheckGLError(const char* file, int line, unsigned (*getError)());

// Strips the common prefix with the lower-cased working directory; `out` holds 4096 bytes.
void ShortenSourcePath(const char* path, char* out);

} // namespace KRO

#define KRO_ASSERT(cond, ...) ::KRO::AssertCheck(!!(cond), __FILE__, __LINE__, __VA_ARGS__)
#define KRO_ERROR(cond, ...) ::KRO::ErrorCheck(!!(cond), __FILE__, __LINE__, __VA_ARGS__)
#define KRO_CHECK_GL() ::KRO::CheckGLError(__FILE__, __LINE__)
