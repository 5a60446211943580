// The attribution SDK of the tests keeps everything in its header.
#include "platform/FakeAttribution.h"
