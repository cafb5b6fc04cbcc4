# SPDX-License-Identifier: GPL-3.0-or-later
# A speech server for Orca that says nothing aloud: Orca writes every
# utterance to its debug log ("SPEECH OUTPUT: ...") before it hands it to the
# server, so the log is the record of what a user would have heard, and no
# sound device or speech synthesizer is needed.
from orca import speechserver


class SpeechServer(speechserver.SpeechServer):
    """Orca 43 calls the methods by their camelCase names, Orca 48 by the
    snake_case ones; both sets are here."""
    _server = None

    @staticmethod
    def getFactoryName():
        return "Log only"

    @staticmethod
    def getSpeechServers():
        return [SpeechServer.getSpeechServer()]

    @staticmethod
    def getSpeechServer(info=None):
        if SpeechServer._server is None:
            SpeechServer._server = SpeechServer()
        return SpeechServer._server

    @staticmethod
    def get_speech_server(info=None):
        return SpeechServer.getSpeechServer(info)

    @staticmethod
    def shutdownActiveServers():
        pass

    def getInfo(self):
        return ["Log only", "log"]

    def get_info(self):
        return self.getInfo()

    def getVoiceFamilies(self):
        return []

    def getOutputModule(self):
        return ""

    def setOutputModule(self, module):
        pass

    def list_output_modules(self):
        return []

    def speak(self, text=None, acss=None, interrupt=True):
        pass

    def speakCharacter(self, character, acss=None):
        pass

    speak_character = speakCharacter

    def speakKeyEvent(self, event, acss=None):
        pass

    speak_key_event = speakKeyEvent

    def speakUtterances(self, utteranceList, acss=None, interrupt=True):
        pass

    def sayAll(self, utteranceIterator, progressCallback):
        pass

    say_all = sayAll

    def increaseSpeechRate(self, step=5):
        pass

    def decreaseSpeechRate(self, step=5):
        pass

    def increaseSpeechPitch(self, step=0.5):
        pass

    def decreaseSpeechPitch(self, step=0.5):
        pass

    def increaseSpeechVolume(self, step=0.5):
        pass

    def decreaseSpeechVolume(self, step=0.5):
        pass

    def updateCapitalizationStyle(self):
        pass

    def updatePunctuationLevel(self):
        pass

    def stop(self):
        pass

    def shutdown(self):
        pass

    def reset(self, text=None, acss=None):
        pass
