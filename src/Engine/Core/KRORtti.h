#pragma once
// Run-time type records. Every engine class names its type through KRO_RTTI, and the
// registered name is the one string used as factory key, event type and JSON "_type".
#include <map>
#include <string>
#include <typeinfo>
#include <vector>

namespace KRO
{

struct Rtti
{
    std::string mName;
    const Rtti* mParent = nullptr;
    std::map<std::string, const Rtti*> mChildren;

    // True when `other` is this record or one of its ancestors.
    bool IsDerivedFrom(const Rtti* other) const;
};

// The registry owns every record; records never move while the program runs.
std::map<std::string, Rtti>& TypeRegistry();
// Records without a parent, in the order they became roots.
std::vector<Rtti*>& TypeRoots();

// Finds or creates the record `name`, linking it below `parentName` when given.
// A second, different parent raises "RTTI Error conflicting Parent!\n" and keeps the first.
const Rtti* RegisterType(const char* name, const char* parentName);

// The bare class name from a qualified, demangled one: text after the last blank, then after the last colon.
std::string BareTypeName(const std::string& qualified);
std::string DemangledName(const std::type_info& info);

template <typename T> const std::string& TypeName()
{
    static const std::string name = BareTypeName(DemangledName(typeid(T)));
    return name;
}

} // namespace KRO

// Declares the type operations of a class: GetStaticType (class level) and the virtual GetType. The record is
// registered on the first call; records never move, so later calls hand out the same pointer without a lookup.
#define KRO_RTTI(Class, Base)                                                                                          \
  public:                                                                                                              \
    static const ::KRO::Rtti* GetStaticType()                                                                          \
    {                                                                                                                  \
        static const ::KRO::Rtti* const type =                                                                         \
            ::KRO::RegisterType(::KRO::TypeName<Class>().c_str(), ::KRO::TypeName<Base>().c_str());                    \
        return type;                                                                                                   \
    }                                                                                                                  \
    const ::KRO::Rtti* GetType() const override                                                                        \
    {                                                                                                                  \
        return GetStaticType();                                                                                        \
    }                                                                                                                  \
                                                                                                                       \
  private:

// For the roots (IBase, IEvent): a record with no parent.
#define KRO_RTTI_ROOT(Class)                                                                                           \
  public:                                                                                                              \
    static const ::KRO::Rtti* GetStaticType()                                                                          \
    {                                                                                                                  \
        static const ::KRO::Rtti* const type = ::KRO::RegisterType(::KRO::TypeName<Class>().c_str(), nullptr);         \
        return type;                                                                                                   \
    }                                                                                                                  \
    virtual const ::KRO::Rtti* GetType() const                                                                         \
    {                                                                                                                  \
        return GetStaticType();                                                                                        \
    }                                                                                                                  \
                                                                                                                       \
  private:
