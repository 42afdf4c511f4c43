#pragma once
// A directory listing that fails at its end, as one on a damaged or vanishing file system does: the
// C library's readdir is taken over in this program (FailingListing.cpp) and passes every call on,
// but while armed the next listing that reaches its end reports an input/output error instead.

namespace failinglisting {

// Arms the failure for the next listing's end.
void failNextListingEnd();
// Whether the armed failure was reported (it disarms itself then); disarms it in any case.
bool takeFailure();

}  // namespace failinglisting
