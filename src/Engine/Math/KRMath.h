#pragma once
// The whole math library in one include.

#include "Engine/Math/KRGeometry.h"
#include "Engine/Math/KRMtx33.h"
#include "Engine/Math/KRMtx44.h"
#include "Engine/Math/KRScalar.h"
#include "Engine/Math/KRVec2.h"
#include "Engine/Math/KRVec3.h"
#include "Engine/Math/KRVec4.h"
#include "Engine/Math/Quaternion.h"
#include "Engine/Math/Transform.h"
#include "Engine/Math/Transform3D.h"
