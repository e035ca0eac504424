/*
 * Raises the assertion when TResource::SetRawResource is given an object that fails its cast.
 */
#include "Engine/Resources/KROResource.h"

#include "Engine/Core/KRODiagnostics.h"

namespace KRO
{

void ReportWrongResourceType(const char* wrapperType, const IBase* object)
{
    // A null object has no type record to ask.
    AssertCheck(false, __FILE__, __LINE__, "Resource: a %s cannot hold an object of type %s", wrapperType,
                object ? object->GetType()->mName.c_str() : "(none)");
}

} // namespace KRO
