#include "library/CloseWrites.h"

namespace DefaultLibrary
{
BackgroundWriter& closeWrites()
{
    // Made with the first use, after everything the jobs use from JUCE, so
    // destroyed (finishing the jobs) before it.
    static BackgroundWriter writer;
    return writer;
}
} // namespace DefaultLibrary
