{
    "FragShader": "TextureMap.frag",
    "VtxShader": "VertexTransform.vert"
}
