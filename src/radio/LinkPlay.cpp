// A sequence the link plays by itself when nobody else is left to pace it: the process is
// exiting, its window thread is inside exit() and runs no timer any more.

#include "radio/LinkWorker.h"

#include <QSemaphore>

#include <utility>

void LinkWorker::PlayThenClose(const QList<PlayedLine> &lines,
                               const std::shared_ptr<QSemaphore> &done)
{
    releasePlayed(); // a sequence before this one is given up
    m_playing = lines;
    m_played = done;
    playNext();
}

void LinkWorker::playNext()
{
    while (!m_playing.isEmpty() && !m_closed) {
        const PlayedLine line = m_playing.takeFirst();
        if (!line.bytes.isEmpty())
            Write(line.bytes, line.keyedMs);
        if (line.pauseMs > 0) {
            m_playPause.start(line.pauseMs);
            return;
        }
    }
    m_playing.clear();
    Close();
    if (m_closingSockets == 0)
        releasePlayed();
}

void LinkWorker::releasePlayed()
{
    if (m_played && m_playing.isEmpty() && !m_playPause.isActive())
        std::exchange(m_played, nullptr)->release();
}
