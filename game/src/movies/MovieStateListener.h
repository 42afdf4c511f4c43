#pragma once
// Told by the movie state when its movie has played to the end.
class MovieStateListener {
public:
    virtual ~MovieStateListener() = default;
    virtual void onMovieFinished() = 0;
};
