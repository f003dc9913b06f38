<?xml version="1.0"?>
<tileset name="broken" tilewidth="32"
