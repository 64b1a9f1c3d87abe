#pragma once

// Marks what the platform library exports; everything else in it stays private to it.
#define PLATFORM_API __attribute__((visibility("default")))
