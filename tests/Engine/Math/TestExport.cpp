// The math library is a shared object whose functions are bound by their C++ (Itanium-mangled) names: open it
// with dlopen, look symbols up by name, and call through what comes back.

#include <gtest/gtest.h>

#include <cxxabi.h>
#include <dlfcn.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "Engine/Math/KRMath.h"

using namespace KRO;

namespace
{

// Opens the math library at run time and checks that its functions can be found by mangled name
// and called through raw pointers. The fixture opens the library before each test and closes it
// afterwards, and Find looks up one symbol. Demangle turns a symbol back into a declaration, so
// the table of names is checked against its meaning before the library is asked for it. Later
// tests compare the found addresses with the linked functions and then call through them.
std::string Demangle(const char* symbol)
{
    int status = 0;
    // __cxa_demangle returns a buffer from malloc, so it has to be released with free, not delete.
    std::unique_ptr<char, decltype(&std::free)> text(abi::__cxa_demangle(symbol, nullptr, nullptr, &status),
                                                     &std::free);
    // On failure the buffer is null, and building a string from null is undefined; an empty string
    // is returned instead.
    return status == 0 ? std::string(text.get()) : std::string();
}

class MathExports : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // RTLD_NOW binds everything at once, so an unresolved function makes the open fail here
        // instead of at a later call. RTLD_LOCAL keeps the symbols out of the global scope;
        // lookups go through the handle.
        mHandle = dlopen(KRMATH_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(mHandle, nullptr) << dlerror();
    }

    void TearDown() override
    {
        // TearDown also runs when the assertion in SetUp has failed, and then there is no handle
        // to close.
        if (mHandle != nullptr)
        {
            dlclose(mHandle);
        }
    }

    void* Find(const char* symbol)
    {
        // Clears any older error, so that the message printed below belongs to this lookup.
        dlerror();
        void* p = dlsym(mHandle, symbol);
        // Not fatal: a null pointer still goes back to the caller, so callers must check it before
        // calling through it.
        EXPECT_NE(p, nullptr) << symbol << ": " << dlerror();
        return p;
    }

    void* mHandle = nullptr;
};

TEST_F(MathExports, TheLibraryIsASharedObjectOfItsOwn)
{
    Dl_info info{};
    // dladdr reports which loaded file contains an address. Had the functions been linked
    // statically into the test program, the name would be that of the program.
    ASSERT_NE(dladdr(reinterpret_cast<void*>(&DegToRad), &info), 0);
    ASSERT_NE(info.dli_fname, nullptr);
    EXPECT_NE(std::strstr(info.dli_fname, "libkrmath.so"), nullptr) << info.dli_fname;
}

TEST_F(MathExports, SymbolsOfEveryFamilyResolveByName)
{
    struct Case
    {
        const char* symbol;
        const char* demangled;
    };
    // Each name part is preceded by its length: in _ZN3KRO8DegToRadEf, 3 goes with KRO, 8 with
    // DegToRad, E closes the nested name and f is the float parameter. C1 and C2 are the
    // complete-object and base-object forms of a constructor, so both demangle to the same text.
    const Case cases[] = {
        {"_ZN3KRO8DegToRadEf", "KRO::DegToRad(float)"},
        {"_ZN3KRO5ClampEiii", "KRO::Clamp(int, int, int)"},
        {"_ZN3KRO10NextPowOf2Ej", "KRO::NextPowOf2(unsigned int)"},
        {"_ZN3KRO11RandFloat01Ev", "KRO::RandFloat01()"},
        {"_ZN3KRO6KRVec2C1Eff", "KRO::KRVec2::KRVec2(float, float)"},
        {"_ZNK3KRO6KRVec26LengthEv", "KRO::KRVec2::Length() const"},
        {"_ZN3KRO6KRVec24LerpES0_S0_f", "KRO::KRVec2::Lerp(KRO::KRVec2, KRO::KRVec2, float)"},
        {"_ZNK3KRO6KRVec35CrossERKS0_", "KRO::KRVec3::Cross(KRO::KRVec3 const&) const"},
        {"_ZN3KRO6KRVec4mLERKf", "KRO::KRVec4::operator*=(float const&)"},
        {"_ZN3KRO14KRMtx33InverseEPNS_7KRMtx33EPKS0_", "KRO::KRMtx33Inverse(KRO::KRMtx33*, KRO::KRMtx33 const*)"},
        {"_ZN3KRO7KRMtx446RotateEffff", "KRO::KRMtx44::Rotate(float, float, float, float)"},
        {"_ZNK3KRO7KRMtx447InverseEv", "KRO::KRMtx44::Inverse() const"},
        {"_ZN3KRO10Quaternion12MakeEulerXYZEfff", "KRO::Quaternion::MakeEulerXYZ(float, float, float)"},
        {"_ZNK3KRO9Transform6ConcatERKS0_", "KRO::Transform::Concat(KRO::Transform const&) const"},
        {"_ZNK3KRO11Transform3D16GetInverseMatrixEv", "KRO::Transform3D::GetInverseMatrix() const"},
        {"_ZN3KRO14TestRecttoLineENS_6Rect2DENS_6Line2DE", "KRO::TestRecttoLine(KRO::Rect2D, KRO::Line2D)"},
        {"_ZN3KRO9RayToAABBERKNS_5Ray3DERKNS_6KRVec3ES5_",
         "KRO::RayToAABB(KRO::Ray3D const&, KRO::KRVec3 const&, KRO::KRVec3 const&)"},
        // Copies and moves, trivial in the headers, carry symbols of their own.
        {"_ZN3KRO6KRVec2C1ERKS0_", "KRO::KRVec2::KRVec2(KRO::KRVec2 const&)"},
        {"_ZN3KRO6KRVec2C2ERKS0_", "KRO::KRVec2::KRVec2(KRO::KRVec2 const&)"},
        {"_ZN3KRO6KRVec4aSEOS0_", "KRO::KRVec4::operator=(KRO::KRVec4&&)"},
        {"_ZN3KRO7KRMtx44C1ERKS0_", "KRO::KRMtx44::KRMtx44(KRO::KRMtx44 const&)"},
        {"_ZN3KRO9TransformC1EOS0_", "KRO::Transform::Transform(KRO::Transform&&)"},
        {"_ZN3KRO11Transform3DaSERKS0_", "KRO::Transform3D::operator=(KRO::Transform3D const&)"},
        {"_ZN3KRO5Ray3DaSEOS0_", "KRO::Ray3D::operator=(KRO::Ray3D&&)"},
    };
    for (const Case& c : cases)
    {
        // Checks the table row itself, so a mistyped symbol shows up as such and not just as a
        // failed lookup.
        EXPECT_EQ(Demangle(c.symbol), c.demangled) << c.symbol;
        EXPECT_NE(Find(c.symbol), nullptr);
    }
}

TEST_F(MathExports, ResolvedFreeFunctionsAreTheLinkedOnes)
{
    // Equal addresses mean that dlopen returned the copy already loaded with the test program, not
    // a second one with its own static data.
    EXPECT_EQ(Find("_ZN3KRO8DegToRadEf"), reinterpret_cast<void*>(&DegToRad));
    EXPECT_EQ(Find("_ZN3KRO14KRMtx33InverseEPNS_7KRMtx33EPKS0_"), reinterpret_cast<void*>(&KRMtx33Inverse));
}

TEST_F(MathExports, CallsThroughResolvedSymbolsWork)
{
    // The cast is unchecked: the signature written here must match the real function, or the call
    // is undefined.
    auto degToRad = reinterpret_cast<float (*)(float)>(Find("_ZN3KRO8DegToRadEf"));
    ASSERT_NE(degToRad, nullptr);
    EXPECT_EQ(degToRad(180.0f), 180.0f * 0.017453292f);

    // A const member function takes the object's address as its first argument.
    auto length = reinterpret_cast<float (*)(const KRVec2*)>(Find("_ZNK3KRO6KRVec26LengthEv"));
    ASSERT_NE(length, nullptr);
    const KRVec2 v(3.0f, 4.0f);
    EXPECT_EQ(length(&v), 5.0f);

    auto inverse =
        reinterpret_cast<float (*)(KRMtx33*, const KRMtx33*)>(Find("_ZN3KRO14KRMtx33InverseEPNS_7KRMtx33EPKS0_"));
    ASSERT_NE(inverse, nullptr);
    const KRMtx33 m = KRMtx33::Scale(2.0f, 4.0f);
    KRMtx33 out;
    // The return value matches the determinant, 2 x 4 x 1 = 8, and the inverse has 1/2 and 1/4 on
    // its diagonal.
    EXPECT_EQ(inverse(&out, &m), 8.0f);
    EXPECT_EQ(out.m[0][0], 0.5f);
    EXPECT_EQ(out.m[1][1], 0.25f);

    // The exported copy constructor and move assignment do what the trivial ones do.
    auto copyCtor = reinterpret_cast<void (*)(KRVec2*, const KRVec2*)>(Find("_ZN3KRO6KRVec2C1ERKS0_"));
    ASSERT_NE(copyCtor, nullptr);
    // Starts at zero, so 3 and 4 can only come from the copy.
    KRVec2 target(0.0f, 0.0f);
    copyCtor(&target, &v);
    EXPECT_EQ(target.x, 3.0f);
    EXPECT_EQ(target.y, 4.0f);

    // References travel as pointers in this ABI, for the parameter as well as for the result, so
    // the call must return the address of dst.
    auto moveAssign = reinterpret_cast<Transform* (*)(Transform*, Transform*)>(Find("_ZN3KRO9TransformaSEOS0_"));
    ASSERT_NE(moveAssign, nullptr);
    Transform src(KRVec3(1.0f, 2.0f, 3.0f), KRVec2(4.0f, 5.0f), 6.0f);
    Transform dst;
    EXPECT_EQ(moveAssign(&dst, &src), &dst);
    // One value from each of position, scale and rotation, all different, so a skipped or swapped
    // member would show.
    EXPECT_EQ(dst.position.z, 3.0f);
    EXPECT_EQ(dst.scale.y, 5.0f);
    EXPECT_EQ(dst.rotation, 6.0f);
}

} // namespace
