#pragma once

// The classes unit: the root object, method pointers, persistent objects, components with owners and
// free notification, and string lists, each in its own header.
#include "platform/vcl/Component.h"
#include "platform/vcl/Method.h"
#include "platform/vcl/Object.h"
#include "platform/vcl/Persistent.h"
#include "platform/vcl/StringList.h"
