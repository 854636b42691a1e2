#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/RectTransform.h"
#include "support/UiBuild.h"

namespace widgettest {

using test_support::BuildScope;

using test_support::Element;

}  // namespace widgettest
