// Exported symbols for the copy and move operations of the math records.
//
// The library's interface is every function and operator of the math types, the copies and moves included. The
// records keep those operations trivial (defaulted in their headers), so that they stay plain data: memcpy-able
// into vertex buffers and passed in registers. A trivial operation never becomes a symbol of its own, so this
// file gives each of them one, under the name the compiler would use for that member, doing what the trivial
// operation does. Programs built against our headers never need these; they are for code that binds the library
// by symbol name (dlsym, foreign-function bindings).

#include <new>

#include "Engine/Math/KRMath.h"

namespace KRO::Exports
{

template <class T> void CopyConstruct(T* self, const T& other)
{
    ::new (static_cast<void*>(self)) T(other);
}

template <class T> T* CopyAssign(T* self, const T& other)
{
    *self = other;
    return self;
}

// KRO_SYMBOL("6KRVec2", "C1ERKS0_") is "_ZN3KRO6KRVec2C1ERKS0_": the Itanium name of KRO::KRVec2's member with
// that suffix (C1/C2 complete/base constructor, aS assignment; RKS0_ a const reference and OS0_ an rvalue
// reference to the class itself).
#define KRO_SYMBOL(cls, suffix) "_ZN3KRO" cls suffix

#define KRO_EXPORT_CTOR(Type, cls, name, variant, ref, suffix)                                                         \
    void Type##name##variant(KRO::Type* self, KRO::Type ref other) __asm__(KRO_SYMBOL(cls, #variant suffix));          \
    void Type##name##variant(KRO::Type* self, KRO::Type ref other)                                                     \
    {                                                                                                                  \
        CopyConstruct(self, static_cast<const KRO::Type&>(other));                                                     \
    }

#define KRO_EXPORT_ASSIGN(Type, cls, name, ref, suffix)                                                                \
    KRO::Type* Type##name(KRO::Type* self, KRO::Type ref other) __asm__(KRO_SYMBOL(cls, suffix));                      \
    KRO::Type* Type##name(KRO::Type* self, KRO::Type ref other)                                                        \
    {                                                                                                                  \
        return CopyAssign(self, static_cast<const KRO::Type&>(other));                                                 \
    }

#define KRO_EXPORT_COPY_CTOR(Type, cls)                                                                                \
    KRO_EXPORT_CTOR(Type, cls, Copy, C1, const&, "ERKS0_")                                                             \
    KRO_EXPORT_CTOR(Type, cls, Copy, C2, const&, "ERKS0_")
#define KRO_EXPORT_MOVE_CTOR(Type, cls)                                                                                \
    KRO_EXPORT_CTOR(Type, cls, Move, C1, &&, "EOS0_")                                                                  \
    KRO_EXPORT_CTOR(Type, cls, Move, C2, &&, "EOS0_")
#define KRO_EXPORT_COPY_ASSIGN(Type, cls) KRO_EXPORT_ASSIGN(Type, cls, CopyAssign, const&, "aSERKS0_")
#define KRO_EXPORT_MOVE_ASSIGN(Type, cls) KRO_EXPORT_ASSIGN(Type, cls, MoveAssign, &&, "aSEOS0_")

KRO_EXPORT_COPY_CTOR(KRVec2, "6KRVec2")
KRO_EXPORT_COPY_ASSIGN(KRVec2, "6KRVec2")

KRO_EXPORT_COPY_CTOR(KRVec3, "6KRVec3")
KRO_EXPORT_COPY_ASSIGN(KRVec3, "6KRVec3")

KRO_EXPORT_COPY_ASSIGN(KRVec4, "6KRVec4")
KRO_EXPORT_MOVE_ASSIGN(KRVec4, "6KRVec4")

KRO_EXPORT_COPY_ASSIGN(KRMtx33, "7KRMtx33")
KRO_EXPORT_MOVE_ASSIGN(KRMtx33, "7KRMtx33")

KRO_EXPORT_COPY_CTOR(KRMtx44, "7KRMtx44")
KRO_EXPORT_COPY_ASSIGN(KRMtx44, "7KRMtx44")

KRO_EXPORT_COPY_ASSIGN(Quaternion, "10Quaternion")
KRO_EXPORT_MOVE_ASSIGN(Quaternion, "10Quaternion")

KRO_EXPORT_COPY_CTOR(Transform, "9Transform")
KRO_EXPORT_MOVE_CTOR(Transform, "9Transform")
KRO_EXPORT_COPY_ASSIGN(Transform, "9Transform")
KRO_EXPORT_MOVE_ASSIGN(Transform, "9Transform")

KRO_EXPORT_COPY_CTOR(Transform3D, "11Transform3D")
KRO_EXPORT_MOVE_CTOR(Transform3D, "11Transform3D")
KRO_EXPORT_COPY_ASSIGN(Transform3D, "11Transform3D")
KRO_EXPORT_MOVE_ASSIGN(Transform3D, "11Transform3D")

KRO_EXPORT_COPY_CTOR(Rect2D, "6Rect2D")
KRO_EXPORT_MOVE_CTOR(Rect2D, "6Rect2D")
KRO_EXPORT_COPY_ASSIGN(Rect2D, "6Rect2D")
KRO_EXPORT_MOVE_ASSIGN(Rect2D, "6Rect2D")

KRO_EXPORT_COPY_CTOR(Line2D, "6Line2D")
KRO_EXPORT_MOVE_CTOR(Line2D, "6Line2D")
KRO_EXPORT_COPY_ASSIGN(Line2D, "6Line2D")
KRO_EXPORT_MOVE_ASSIGN(Line2D, "6Line2D")

KRO_EXPORT_COPY_CTOR(Ray3D, "5Ray3D")
KRO_EXPORT_MOVE_CTOR(Ray3D, "5Ray3D")
KRO_EXPORT_COPY_ASSIGN(Ray3D, "5Ray3D")
KRO_EXPORT_MOVE_ASSIGN(Ray3D, "5Ray3D")

} // namespace KRO::Exports
